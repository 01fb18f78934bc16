// Checking the assets and opening the databases at start.
#include "app/StartupFiles.h"

#include "data/DatabaseUnavailable.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/AssetManifest.h"
#include "ui/LanguageTextTable.h"

std::optional<StartupProblem> StartupFiles::open(std::unique_ptr<GameDatabase>& database) {
    const std::string& assets = eng::Paths::assetFolder();
    eng::Log::info("assets: ", assets);
    const eng::AssetManifest::Result check = eng::AssetManifest::check(assets);
    if (!check.complete()) {
        std::vector<std::string> folders;
        for (const eng::AssetManifest::MissingFolder& missing : check.missingFolders) {
            eng::Log::error("Assets: ", missing.missing, " of ", missing.listed,
                            " files missing or damaged (", missing.damaged, " damaged) in ", assets,
                            missing.folder, " (for example ", missing.firstMissing, ")");
            folders.push_back(missing.folder);
        }
        if (!check.manifestFound) {
            eng::Log::error("Assets: no ", eng::AssetManifest::kFileName, " in ", assets);
        }
        return StartupProblem::MissingAssets(assets, std::move(folders));
    }
    // Every text the game shows is looked up by its key while it runs: a table that lost one would
    // stop the game at the first screen that needs it.
    if (std::optional<std::string> fault = LanguageTextTable::Fault(eng::Paths::asset("lang"))) {
        eng::Log::error("Assets: the text tables cannot be used: ", *fault);
        StartupProblem problem = StartupProblem::MissingAssets(assets, {"lang"});
        problem.detail = "the text tables cannot be used: " + *fault;
        return problem;
    }
    // Without its own folder the save would land wherever the game was started from, and be missed
    // by the next start from elsewhere.
    eng::Paths::dataFolder();
    if (const std::string& error = eng::Paths::dataFolderError(); !error.empty()) {
        StartupProblem problem;
        problem.problem =
            error.find("No space") != std::string::npos ? StorageProblem::DiskFull : StorageProblem::ReadOnly;
        problem.path = error;
        problem.detail = "the data folder cannot be created: " + error;
        return problem;
    }
    try {
        database = GameDatabase::openForGame();
    } catch (const DatabaseUnavailable& error) {
        return StartupProblem::FromDatabase(error);
    }
    return std::nullopt;
}
