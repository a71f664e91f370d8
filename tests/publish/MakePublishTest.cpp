// lumetra-make --publish from the outside: a folder of pictures built and
// published, a created page published again, the password's ways in and
// the exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "PublishFixture.h"
#include "app/FileOps.h"
#include "support/RunShell.h"

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;

struct MakeRun : ShellRun {
    std::string err;
};

class MakePublishTest : public PublishTest {
  protected:
    void SetUp() override {
        PublishTest::SetUp();
        dir.write("pics/a.bmp", TestBitmap(40, 30, 10));
        dir.write("pics/b.bmp", TestBitmap(32, 24, 80));
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "tmp");
    }
    // lumetra-make in a home of its own, without a terminal.
    MakeRun make(const std::string& args, const std::string& password = "secret") {
        std::string command = "cd '" + dir.path().string() +
                              "' && env -u XDG_RUNTIME_DIR -u LUMETRA_FTP_PASSWORD HOME='" +
                              (dir / "home").string() + "' XDG_CONFIG_HOME='" +
                              (dir / "home/.config").string() + "' TMPDIR='" +
                              (dir / "tmp").string() + "' ";
        if (!password.empty()) command += "LUMETRA_FTP_PASSWORD='" + password + "' ";
        command += "setsid -w '" LUMETRA_MAKE_PROGRAM "' " + args + " 2>'" +
                   (dir / "stderr.txt").string() + "' </dev/null";
        MakeRun run{RunShell(command), ""};
        run.err = dir.read("stderr.txt");
        return run;
    }
    std::string address(const std::string& folder) const {
        return "ftp://lumetra@127.0.0.1:" + std::to_string(servers->ftpPort) + folder;
    }
    int stores() const {
        int n = 0;
        for (const std::string& line : servers->commands()) n += line.rfind("STOR ", 0) == 0;
        return n;
    }
};

TEST_F(MakePublishTest, BuildsPublishesAndPublishesTheCreatedPageAgain) {
    startServers({"--log", (dir / "commands.log").string()});
    const MakeRun first = make("--seed 3 --output out/Trip.html --publish " + address("/web/trip") +
                               " --homepage " + homepage() + " pics");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "http://" + homepage() + "web/trip/Trip.html\n");
    EXPECT_EQ(FolderFiles(ftpRoot() / "web/trip"), FolderFiles(dir / "out"));
    EXPECT_NE(first.err.find("[2/"), std::string::npos) << first.err;

    // The page as it lies: the pictures are held, page and description go.
    fs::remove(dir / "commands.log");
    const MakeRun again =
        make("--publish " + address("/web/trip") + " --homepage " + homepage() + " out/Trip.html");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "http://" + homepage() + "web/trip/Trip.html\n");
    EXPECT_EQ(stores(), 2 + 1);  // description, page, probe
    EXPECT_EQ(FolderFiles(ftpRoot() / "web/trip"), FolderFiles(dir / "out"));

    fs::remove(dir / "commands.log");
    const MakeRun all = make("--no-sync --publish " + address("/web/trip") + " out/Trip.html");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(stores(), static_cast<int>(FolderFiles(dir / "out").size()));
    // Without a homepage: where an embedding page must go.
    EXPECT_NE(all.out.find("/web/trip"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("127.0.0.1"), std::string::npos) << all.out;
}

TEST_F(MakePublishTest, PasswordFromNetrcOrNotAtAll) {
    startServers({});
    const MakeRun none = make("--publish " + address("/") + " pics", "");
    EXPECT_EQ(none.status, 5);
    EXPECT_NE(none.err.find("LUMETRA_FTP_PASSWORD"), std::string::npos) << none.err;
    std::ofstream(dir / "home/.netrc") << "machine 127.0.0.1 login lumetra password secret\n";
    fs::permissions(dir / "home/.netrc", fs::perms::owner_read | fs::perms::owner_write);
    const MakeRun netrc = make("--publish " + address("/n") + " pics", "");
    EXPECT_EQ(netrc.status, 0) << netrc.err;
    EXPECT_FALSE(FolderFiles(ftpRoot() / "n").empty());
}

TEST_F(MakePublishTest, ExitStatuses) {
    fs::create_directories(ftpRoot() / "locked");
    startServers({"--deny-enter", "/locked"});
    struct Case {
        const char* label;
        std::string args;
        std::string password;
        int status;
    } cases[] = {
        {"wrong password", "--publish " + address("/") + " pics", "wrong", 5},
        {"no server", "--publish ftp://lumetra@127.0.0.1:" + std::to_string(FreePort()) + "/ pics",
         "secret", 5},
        {"refused folder", "--publish " + address("/locked") + " pics", "secret", 6},
        {"plain server, TLS required",
         "--publish ftps://lumetra@127.0.0.1:" + std::to_string(servers->ftpPort) + "/ pics",
         "secret", 5},
        {"not an FTP address", "--publish http://example.org/ pics", "secret", 1},
        {"password in the address",
         "--publish ftp://lumetra:secret@127.0.0.1:" + std::to_string(servers->ftpPort) + "/ pics",
         "secret", 1},
        {"homepage without publish", "--homepage x pics", "secret", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const MakeRun run = make(c.args, c.password);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A store the server refuses.
    servers->stop();
    startServers({"--perm", "elr"});
    const MakeRun refused = make("--output out/T.html --publish " + address("/") + " pics");
    EXPECT_EQ(refused.status, 6) << refused.err;  // the data folder cannot be made
    fs::create_directories(ftpRoot() / "T_dateien");
    const MakeRun noStore = make("--output out/T.html --publish " + address("/") + " pics");
    EXPECT_EQ(noStore.status, 7) << noStore.err;
}

}  // namespace
}  // namespace lumetra::test
