#pragma once

class QDialog;

namespace trelomat {

// Shows `dialog` and returns its result once it has finished. Meanwhile the windows that were
// open before it take no input, as the windows of a modal dialog's owner do, yet they can still
// be closed: closing the main window ends the program even while the dialog is open. Windows
// opened later, such as an error box or a context menu, and the dialogs already being run this
// way work as usual.
int runModal(QDialog& dialog);

} // namespace trelomat
