// The managers around the menu's economy screens, headless.
#include "support/MenuEconomy.h"

#include <sqlite3.h>

#include <memory>

#include "platform/render/Label.h"
#include "ui/DialogAction.h"

namespace dc::test {

// Sets up the managers behind the menu's economy screens over a real database, and lets tests make
// that database fail on demand. The profile SQL runs before any manager exists, and the single
// frame at the end starts them on the arranged row. Dialog templates are added later through
// offerDialogs.
MenuEconomy::MenuEconomy(const std::string& profileSql, uint64_t seed) : harness(seed) {
    if (!profileSql.empty()) {
        db.exec(profileSql);
    }
    eng::Node& managers = harness.root().createChild("Managers_Public");
    gameplay = &managers.createChild("GameplayManager").addComponent<GameplayManager>();
    energy = &managers.createChild("EnergyManager").addComponent<EnergyManager>();
    store = &managers.createChild("StoreManager").addComponent<StoreManager>();
    harness.root().createChild("UI Root");
    dialogs = &harness.root().createChild("Dialogs").addComponent<DialogManager>();
    harness.advanceFrames(1);
}

void MenuEconomy::offerDialogs(std::initializer_list<DialogTypes> kinds) {
    for (DialogTypes kind : kinds) {
        eng::Node& templ = templates.createChild("Dialog" + std::to_string(static_cast<int>(kind)));
        eng::Node& panel = templ.createChild("Panel");
        panel.createChild("TitleLabel").addComponent<eng::Label>();
        panel.createChild("Confirm").addComponent<DialogAction>();
        panel.createChild("Cancel").addComponent<DialogAction>();
        // The button names must match the child nodes made above, since the record refers to its
        // buttons by name only.
        auto d = std::make_unique<Dialog>();
        d->Template = &templ;
        d->Type = kind;
        d->ConfirmButtonGOName = "Confirm";
        d->CancelButtonGOName = "Cancel";
        dialogs->AddDialog(std::move(d));
    }
}

std::vector<DialogTypes> MenuEconomy::openDialogs() const {
    std::vector<DialogTypes> kinds;
    for (Dialog* d : dialogs->getActiveDialogs()) {
        kinds.push_back(d->Type);
    }
    return kinds;
}

void MenuEconomy::refuseUpdatesOf(const std::string& table) {
    // The abort undoes the refused statement and returns an error to whoever ran it. The trigger
    // is stored in the database, so it binds every connection, and its name is what
    // acceptUpdatesOf uses to drop it.
    db.exec("create trigger refuse_" + table + " before update on " + table +
            " begin select raise(abort, 'disk refused'); end");
}

void MenuEconomy::failCommits(bool fail) {
    // SQLite turns a commit into a rollback when this hook returns non-zero. The hook belongs to
    // one connection, so db.exec on the separate connection still commits.
    int (*refuse)(void*) = [](void*) { return 1; };
    sqlite3_commit_hook(db.dbManager().dynamicDB().handle(), fail ? refuse : nullptr, nullptr);
}

void MenuEconomy::acceptUpdatesOf(const std::string& table) {
    db.exec("drop trigger refuse_" + table);
}

}  // namespace dc::test
