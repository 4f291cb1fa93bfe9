// Files dragged from the desktop onto the main window's file list.

#include "event_hook.h"
#include "filelist/scan.h"
#include "ui/main_window.h"
#include "ui/uri_list.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>

namespace trelomat {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

void Tform1::acceptDrops() {
    QWidget* target = ScrollBox1->viewport();
    target->installEventFilter(new EventHook(this, [](QObject*, QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(kUriList))
            drop->acceptProposedAction();
        return true;
    }));
    target->setAcceptDrops(true);
}

void Tform1::ObslugaKomunikatow(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Drop && receiver == ScrollBox1->viewport())
        UpuszczeniePliku(*static_cast<QDropEvent*>(event)->mimeData());
}

void Tform1::UpuszczeniePliku(const QMimeData& dropped) {
    const auto path = firstDroppedFile(dropped.data(kUriList).toStdString());
    if (!path || !hasTxtExtension(*path))
        return;
    // A file is never listed twice, whatever path names it.
    if (pliki_.find(*path))
        return;
    // Detection opens regular files only, so a pipe named like a text file is never opened.
    DodajPlikZNapisami(*path, fileAttributes(*path));
}

} // namespace trelomat
