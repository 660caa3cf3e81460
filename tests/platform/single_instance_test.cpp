#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/os/single_instance.h"
#include "support/temp_dir.h"

namespace {

// Another local user may own the folder or plant names in it: a lock that
// cannot be trusted is refused with what is wrong, never written through.
TEST(SingleInstanceLock, AnUnfitLockFileIsRefusedWithItsReasonAndLeftAlone) {
  struct Case {
    const char* what;
    const char* reason;
    bool needsRoot;  // only root can make a file of another owner
  } cases[] = {{"hard link", "hard link", false},   {"symbolic link", "symbolic link", false},
               {"fifo", "not a plain file", false}, {"folder", "folder", false},
               {"stranger's file", "another user", true}};
  for (const Case& c : cases) {
    if (c.needsRoot && ::getuid() != 0) continue;
    qmtest::TempDir dir;
    dir.Write("victim.txt", "precious");
    const std::string victim = dir.path() + "/victim.txt";
    const std::string lockPath = dir.path() + "/game.lock";
    const std::string what = c.what;
    if (what == "hard link") ASSERT_EQ(0, ::link(victim.c_str(), lockPath.c_str()));
    if (what == "symbolic link") ASSERT_EQ(0, ::symlink(victim.c_str(), lockPath.c_str()));
    if (what == "fifo") ASSERT_EQ(0, ::mkfifo(lockPath.c_str(), 0600));
    if (what == "folder") ASSERT_EQ(0, ::mkdir(lockPath.c_str(), 0700));
    if (what == "stranger's file") {
      dir.Write("game.lock", "1\n");
      ASSERT_EQ(0, ::chown(lockPath.c_str(), 65534, 65534));
    }
    platform::SingleInstanceLock lock(dir.path(), "game");
    EXPECT_FALSE(lock.TryAcquire()) << what;
    EXPECT_FALSE(lock.Usable()) << what;
    EXPECT_NE(lock.Problem().find(lockPath), std::string::npos) << what << ": " << lock.Problem();
    EXPECT_NE(lock.Problem().find(c.reason), std::string::npos) << what << ": " << lock.Problem();
    EXPECT_EQ(dir.Read("victim.txt"), "precious") << what;
  }
}

TEST(SingleInstanceLock, AFreshLockIsUsableAndABusyOneStaysUsable) {
  qmtest::TempDir dir;
  platform::SingleInstanceLock first(dir.path(), "game");
  platform::SingleInstanceLock second(dir.path(), "game");
  ASSERT_TRUE(first.TryAcquire());
  EXPECT_FALSE(second.TryAcquire());
  EXPECT_TRUE(second.Usable()) << second.Problem();  // held by a running copy: the question, not a refusal
  EXPECT_EQ(second.Problem(), "");
  struct stat st {};
  ASSERT_EQ(0, ::stat((dir.path() + "/game.lock").c_str(), &st));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The runtime folder is taken from the environment only when no one else
// can write to it; else the private folder under /tmp serves.
TEST(RuntimeFolder, AnOpenOrForeignRuntimeFolderIsPassedOver) {
  const std::string fallback = "/tmp/quillmoth-" + std::to_string(::getuid());
  qmtest::TempDir dir;
  const std::string base = dir.path();
  ASSERT_EQ(0, ::mkdir((base + "/own").c_str(), 0700));
  ASSERT_EQ(0, ::mkdir((base + "/readable").c_str(), 0755));
  ASSERT_EQ(0, ::mkdir((base + "/open").c_str(), 0777));
  ASSERT_EQ(0, ::chmod((base + "/open").c_str(), 0777));
  ASSERT_EQ(0, ::mkdir((base + "/group").c_str(), 0770));
  ASSERT_EQ(0, ::chmod((base + "/group").c_str(), 0770));
  ASSERT_EQ(0, ::symlink((base + "/own").c_str(), (base + "/link").c_str()));
  dir.Write("file", "x");
  // A folder of another user: root makes one, anyone else has the root folder.
  std::string foreign = "/";
  if (::getuid() == 0) {
    foreign = base + "/foreign";
    ASSERT_EQ(0, ::mkdir(foreign.c_str(), 0700));
    ASSERT_EQ(0, ::chown(foreign.c_str(), 65534, 65534));
  }
  struct Case {
    std::string folder;
    bool taken;
  } cases[] = {{base + "/own", true},  {base + "/readable", true}, {base + "/open", false},
               {base + "/group", false}, {base + "/link", false},  {base + "/file", false},
               {foreign, false},         {base + "/missing", false}};
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string previous = saved ? saved : "";
  for (const Case& c : cases) {
    ::setenv("XDG_RUNTIME_DIR", c.folder.c_str(), 1);
    EXPECT_EQ(platform::RuntimeFolder(), c.taken ? c.folder : fallback) << c.folder;
  }
  if (saved) {
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
