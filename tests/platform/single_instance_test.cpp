#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/private_group.h"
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

// Sets an environment variable (or unsets it, for nullptr) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// What the system's lists would say of the folders' group, whichever
// groups the machine running the tests has.
std::string PrivateGroup(gid_t) { return ""; }
std::string SharedGroup(gid_t) { return "has other members (bob)"; }

class ScopedGroupAnswer {
 public:
  explicit ScopedGroupAnswer(platform::PrivateGroupQuery query) { platform::SetPrivateGroupQueryForTest(query); }
  ~ScopedGroupAnswer() { platform::SetPrivateGroupQueryForTest(nullptr); }
};

TEST(PrivateGroup, OnlyAGroupOfTheUsersNameThatNoOtherAccountUsesIsPrivate) {
  struct Case {
    platform::GroupFacts group;
    const char* why;  // "" for private
  } cases[] = {
      {{true, "ann", {}, {"ann"}}, ""},
      {{true, "ann", {"ann"}, {}}, ""},
      {{true, "ann", {}, {}}, ""},
      {{true, "ann", {"ann", "bob"}, {"ann"}}, "has other members (bob)"},
      {{true, "ann", {}, {"ann", "bob", "cy"}}, "is the primary group of other users (bob, cy)"},
      {{true, "staff", {}, {"ann"}}, "is not named after this user (ann)"},
      {{true, "users", {"ann"}, {}}, "is not named after this user (ann)"},
      {{false, "", {}, {}}, "is not known to the system"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::WhyNotPrivateGroup(c.group, "ann"), c.why) << c.group.name;
  EXPECT_NE(platform::WhyNotPrivateGroup({true, "", {}, {}}, ""), "") << "a user without a name has no private group";
}

// The runtime folder is taken from the environment only when no one else
// can write to it; else the private folder in the user's state folder serves.
TEST(RuntimeFolder, AnOpenOrForeignRuntimeFolderIsPassedOver) {
  ScopedGroupAnswer shared(SharedGroup);
  qmtest::TempDir dir;
  const std::string base = dir.path();
  const std::string fallback = base + "/state/quillmoth";
  ScopedEnv state("XDG_STATE_HOME", (base + "/state").c_str());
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
  for (const Case& c : cases) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.folder.c_str());
    EXPECT_EQ(platform::RuntimeFolder(), c.taken ? c.folder : fallback) << c.folder;
  }
  struct stat st {};
  ASSERT_EQ(0, ::lstat(fallback.c_str(), &st));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Without a runtime folder, the lock lives where only this user can make
// names: what another user made first, or a folder others can write to, is
// passed over and never blocks the start; with no folder left the lock is
// refused, naming what to set.
TEST(RuntimeFolder, WithoutARuntimeFolderTheLockLivesInTheUsersStateFolder) {
  qmtest::TempDir dir;
  const std::string base = dir.path();
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv home("HOME", (base + "/home").c_str());
  ASSERT_EQ(0, ::mkdir((base + "/home").c_str(), 0755));
  const std::string homeState = base + "/home/.local/state";
  const std::string homeLock = homeState + "/quillmoth";
  // What another user could plant where the lock's folder goes.
  ASSERT_EQ(0, ::mkdir((base + "/shared").c_str(), 0777));
  ASSERT_EQ(0, ::chmod((base + "/shared").c_str(), 01777));
  ASSERT_EQ(0, ::mkdir((base + "/wide").c_str(), 0700));
  ASSERT_EQ(0, ::mkdir((base + "/wide/quillmoth").c_str(), 0777));
  ASSERT_EQ(0, ::chmod((base + "/wide/quillmoth").c_str(), 0777));
  ASSERT_EQ(0, ::mkdir((base + "/readable").c_str(), 0700));
  ASSERT_EQ(0, ::mkdir((base + "/readable/quillmoth").c_str(), 0755));
  ASSERT_EQ(0, ::chmod((base + "/readable/quillmoth").c_str(), 0755));
  const bool root = ::getuid() == 0;  // only root can make a folder of another owner
  if (root) {
    ASSERT_EQ(0, ::mkdir((base + "/taken").c_str(), 0700));
    ASSERT_EQ(0, ::mkdir((base + "/taken/quillmoth").c_str(), 0700));
    ASSERT_EQ(0, ::chown((base + "/taken/quillmoth").c_str(), 65534, 65534));
    ASSERT_EQ(0, ::mkdir((base + "/stranger").c_str(), 0700));
    ASSERT_EQ(0, ::chown((base + "/stranger").c_str(), 65534, 65534));
  }
  struct Case {
    std::string state;  // XDG_STATE_HOME; "" unset
    std::string folder;
    bool needsRoot;
  } cases[] = {
      {"", homeLock, false},
      {base + "/made/on/demand", base + "/made/on/demand/quillmoth", false},
      {"relative/state", homeLock, false},
      {base + "/shared", homeLock, false},
      {base + "/wide", homeLock, false},
      {base + "/readable", base + "/readable/quillmoth", false},
      {base + "/taken", homeLock, true},
      {base + "/stranger", homeLock, true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    ScopedEnv state("XDG_STATE_HOME", c.state.empty() ? nullptr : c.state.c_str());
    EXPECT_EQ(platform::RuntimeFolder(), c.folder) << c.state;
    platform::SingleInstanceLock lock("game");
    EXPECT_TRUE(lock.TryAcquire()) << c.state << ": " << lock.Problem();
    EXPECT_EQ(lock.Path(), c.folder + "/game.lock");
  }
  struct stat st {};
  ASSERT_EQ(0, ::lstat(homeLock.c_str(), &st));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The home's own lock folder taken by someone else: nowhere is left.
  if (root) {
    ASSERT_EQ(0, ::chown(homeLock.c_str(), 65534, 65534));
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(platform::RuntimeFolder(), "");
    platform::SingleInstanceLock lock("game");
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_NE(lock.Problem().find("XDG_RUNTIME_DIR"), std::string::npos) << lock.Problem();
  }
}

// With umask 002 (Debian's and Ubuntu's, beside a private group for each
// user) the state folder others make is 0775, and so is the lock's own
// folder that `mkdir -p` makes: writable by the user's own private group
// each serves as well as a 0755 one; writable by a group with other members
// or by everyone it is passed over, and the refusal names each folder and
// why.
TEST(RuntimeFolder, AFolderOnlyTheUsersPrivateGroupCanWriteToServes) {
  qmtest::TempDir dir;
  const std::string base = dir.path();
  ScopedEnv home("HOME", (base + "/home").c_str());
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  const std::string homeState = base + "/home/.local/state";
  std::filesystem::create_directories(homeState);
  ASSERT_EQ(0, ::chmod(homeState.c_str(), 0775));
  ASSERT_EQ(0, ::mkdir((base + "/run").c_str(), 0770));
  ASSERT_EQ(0, ::chmod((base + "/run").c_str(), 0770));
  {
    ScopedGroupAnswer answer(PrivateGroup);
    ScopedEnv runtime("XDG_RUNTIME_DIR", (base + "/run").c_str());
    EXPECT_EQ(platform::RuntimeFolder(), base + "/run");
  }
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  {
    ScopedGroupAnswer answer(PrivateGroup);
    EXPECT_EQ(platform::RuntimeFolder(), homeState + "/quillmoth");
    platform::SingleInstanceLock lock("game");
    EXPECT_TRUE(lock.TryAcquire()) << lock.Problem();
  }
  std::filesystem::remove(homeState + "/quillmoth/game.lock");
  const std::string lockFolder = homeState + "/quillmoth";
  ASSERT_EQ(0, ::chmod(homeState.c_str(), 0755));
  struct FolderCase {
    platform::PrivateGroupQuery group;
    mode_t mode;
    const char* reason;  // "" when it serves
  };
  const FolderCase lockFolderCases[] = {
      {PrivateGroup, 0775, ""},
      {PrivateGroup, 0770, ""},
      {SharedGroup, 0775, "can be written by its group (gid "},
      {PrivateGroup, 0777, "can be written by every user"},
  };
  for (const FolderCase& c : lockFolderCases) {
    ScopedGroupAnswer answer(c.group);
    ASSERT_EQ(0, ::chmod(lockFolder.c_str(), c.mode));
    std::string problem;
    EXPECT_EQ(platform::RuntimeFolder(&problem), *c.reason ? "" : lockFolder) << std::oct << c.mode;
    if (*c.reason)
      EXPECT_NE(problem.find(lockFolder + " " + c.reason), std::string::npos) << std::oct << c.mode << "\n" << problem;
  }
  std::filesystem::remove(lockFolder);
  const FolderCase stateFolderCases[] = {
      {SharedGroup, 0775, "can be written by its group (gid "},
      {PrivateGroup, 0777, "can be written by every user"},
  };
  for (const FolderCase& c : stateFolderCases) {
    ScopedGroupAnswer answer(c.group);
    ASSERT_EQ(0, ::chmod(homeState.c_str(), c.mode));
    std::string problem;
    EXPECT_EQ(platform::RuntimeFolder(&problem), "");
    platform::SingleInstanceLock lock("game");
    EXPECT_FALSE(lock.TryAcquire());
    for (const std::string& part : {std::string("XDG_RUNTIME_DIR is not set"), homeState + " " + c.reason})
      EXPECT_NE(lock.Problem().find(part), std::string::npos) << part << "\n" << lock.Problem();
    if (c.group == SharedGroup)
      EXPECT_NE(lock.Problem().find("which has other members (bob)"), std::string::npos) << lock.Problem();
    EXPECT_FALSE(std::filesystem::exists(homeState + "/quillmoth"));
  }
}

}  // namespace
