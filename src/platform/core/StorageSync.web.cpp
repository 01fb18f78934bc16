// The browser's data folder: an IDBFS mount (web/storage.js mounts it and loads it before the game
// starts). IDBFS copies the folder to IndexedDB only when asked, so the game asks after every frame
// in which a database committed or a file was replaced, and the page asks again when it is hidden.
#include "platform/core/StorageSync.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace eng {
namespace {

bool g_changed = false;

int onCommit(void*) {
    g_changed = true;
    return 0;  // let the commit go on
}

// Every connection the game opens reports its commits.
int watchConnection(sqlite3* db, const char**, const void*) {
    sqlite3_commit_hook(db, onCommit, nullptr);
    return SQLITE_OK;
}

}  // namespace

void StorageSync::install() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));
}

void StorageSync::markChanged() {
    g_changed = true;
}

void StorageSync::flushIfChanged() {
    if (!g_changed) {
        return;
    }
    g_changed = false;
    EM_ASM({ Module.dcFlushStorage(); });
}

}  // namespace eng
