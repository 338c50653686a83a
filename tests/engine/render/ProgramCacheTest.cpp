// The folder of stored programs keeps only what a program reads: older builds' entries go, and
// nothing outside the folder is touched through a link.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ProgramCache.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoredProgramsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "shaders");
        fs::create_directories(root / "elsewhere");
        // The directory is static and shared by the whole process, so the old value is kept for
        // TearDown to put back.
        saved = ProgramCache::directory;
        ProgramCache::directory = root / "shaders";
    }
    void TearDown() override {
        ProgramCache::directory = saved;
        fs::remove_all(root);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    // The id of a process that has ended.
    static pid_t EndedProcess() {
        pid_t pid = fork();
        // _exit ends the child at once, without running the exit handlers or flushing the buffers
        // it inherited from the test process.
        if (pid == 0) _exit(0);
        // Until it is waited for, an ended child stays a zombie and its id still counts as in use.
        waitpid(pid, nullptr, 0);
        return pid;
    }
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("rh-program-cache-" + std::to_string(::getpid()));
    fs::path saved;
};

TEST_F(StoredProgramsFolder, OnlyTheEntriesOfTheProgramsBuiltAndTheirLiveWritesStay) {
    const fs::path shaders = root / "shaders";
    for (const char* f : {"lit.bin", "ui.bin", "sky.bin", "quad.bin", "notes.txt"}) Touch(shaders / f);
    // A temporary name ends in the id of its writer. This one is the running test itself, so the
    // write counts as live; the next belongs to an ended process.
    const std::string mine = "lit.bin.tmp" + std::to_string(::getpid());
    const std::string abandoned = "ui.bin.tmp" + std::to_string(EndedProcess());
    Touch(shaders / mine);
    Touch(shaders / abandoned);
    fs::create_directories(shaders / "folder");
    Touch(root / "elsewhere" / "target.bin");
    fs::create_symlink(root / "elsewhere" / "target.bin", shaders / "link.bin");

    ProgramCache::DropOthers({"lit", "ui"});

    struct Expect {
        std::string file;
        bool stays;
    };
    // symlink_status looks at the entry itself and does not follow it, so link.bin counts as
    // staying only if the link is still there. It stays although no program is called link, as
    // does the subfolder.
    for (const Expect& e : {Expect{"lit.bin", true}, Expect{"ui.bin", true}, Expect{mine, true},
                            Expect{"folder", true}, Expect{"link.bin", true}, Expect{"sky.bin", false},
                            Expect{"quad.bin", false}, Expect{"notes.txt", false}, Expect{abandoned, false}})
        EXPECT_EQ(fs::exists(fs::symlink_status(shaders / e.file)), e.stays) << e.file;
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "target.bin")) << "a link's target is never touched";
}

TEST_F(StoredProgramsFolder, AFolderThatIsALinkIsLeftAsItIs) {
    Touch(root / "elsewhere" / "sky.bin");
    // The real folder must go first, because a link cannot be created over an existing path.
    fs::remove_all(root / "shaders");
    fs::create_directory_symlink(root / "elsewhere", root / "shaders");
    ProgramCache::DropOthers({"lit", "ui"});
    // In a real folder sky.bin would be dropped, since it is not among the programs named; here it
    // survives because the folder is reached through a link.
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "sky.bin"));
}

}  // namespace
