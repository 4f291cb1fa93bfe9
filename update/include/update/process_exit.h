#pragma once

namespace trelomat {

// Ends the process with `status` at once, destroying nothing, so that it never waits for the
// update worker, which may be inside a name lookup or a connection that cannot be cancelled.
// The window program's main() calls it with the result of exec(). Settings files are replaced
// atomically, so a worker cut off while storing loses nothing.
[[noreturn]] void endProcess(int status);

} // namespace trelomat
