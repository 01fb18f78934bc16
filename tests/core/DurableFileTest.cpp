// Replacing a small file whole: the new bytes with the asked permissions, or the old file untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/DurableFile.h"

namespace fs = std::filesystem;

namespace {

// Calls DurableFile::replace on files in a scratch folder and then looks at the bytes, the
// permissions and what else lies in the folder. The folder's name holds the process id, so test
// programs running side by side do not meet, and it is emptied before and removed after each test.
class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dc-durable-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Removing entries needs write and search rights on their folder, so the owner gets them
        // back first.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Binary, so the bytes are compared as they are. A file that cannot be opened reads as empty.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

TEST_F(DurableFileTest, ReplacesTheFileWithTheNewBytesAndPermissionsWhateverTheUmask) {
    const fs::path file = dir_ / "account-token";
    std::ofstream(file) << "old";
    mode_t previous = ::umask(0);  // a umask that would leave the file open to everyone
    bool ok = eng::DurableFile::replace(file.string(), "new token\n", 0600);
    ::umask(previous);
    // Checked only after the umask is back: it belongs to the whole process, and a failing ASSERT
    // leaves the test at once.
    ASSERT_TRUE(ok);
    EXPECT_EQ(read(file), "new token\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir_ / "account-token.new"));
}

TEST_F(DurableFileTest, AFailedReplaceLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path file = dir_ / "account-token";
    std::ofstream(file) << "old";
    fs::create_directory(dir_ / "account-token.new");  // the temporary name is taken by a folder
    EXPECT_FALSE(eng::DurableFile::replace(file.string(), "new", 0600));
    EXPECT_EQ(read(file), "old");
    // A second way to fail: the folder itself does not exist, and replace must not create it.
    EXPECT_FALSE(eng::DurableFile::replace((dir_ / "missing" / "file").string(), "new", 0600));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
