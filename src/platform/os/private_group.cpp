/*
 * Decides whether a group is the calling user's private group. ReadGroupFacts gathers the group's
 * name and listed members from getgrgid_r, then walks every account to find those whose primary
 * group it is. WhyNotPrivateGroup judges those facts against a user name and returns the first
 * reason that fails, or "". WhyNotOwnPrivateGroup joins the two for getuid's account, unless a
 * test query has been set.
 */
#include "platform/os/private_group.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// Atomic, so a test can set or clear the query while another thread asks; null means the system's
// lists are read.
std::atomic<PrivateGroupQuery> queryForTest{nullptr};

// getpwent walks one list for the whole process.
std::mutex accountListMutex;

// The login name of this user; "" when the system has no account for it.
std::string OwnUserName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return std::string();
  return found->pw_name;
}

// Joins names with ", ", skipping every copy of `except`: {"ann","bob","ann"} with except "ann"
// gives "bob".
std::string NameList(const std::vector<std::string>& names, const std::string& except) {
  std::string list;
  for (const std::string& name : names) {
    if (name == except) continue;
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace

std::string WhyNotPrivateGroup(const GroupFacts& group, const std::string& userName) {
  if (!group.known) return "is not known to the system";
  if (userName.empty()) return "cannot be checked: this user has no account name";
  if (group.name != userName) return "is not named after this user (" + userName + ")";
  // The user's own name among the members is allowed; only other names refuse.
  if (const std::string others = NameList(group.members, userName); !others.empty())
    return "has other members (" + others + ")";
  if (const std::string others = NameList(group.primaryOf, userName); !others.empty())
    return "is the primary group of other users (" + others + ")";
  return "";
}

GroupFacts ReadGroupFacts(gid_t gid) {
  GroupFacts facts;
  struct group entry {};
  struct group* found = nullptr;
  std::vector<char> buffer(16384);
  int error;
  // On ERANGE the 16 KiB buffer doubles until it reaches 16 MiB; a later failure returns facts
  // with known false.
  while ((error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1u << 24))
    buffer.resize(buffer.size() * 2);
  if (error != 0 || !found) return facts;
  facts.known = true;
  facts.name = found->gr_name ? found->gr_name : "";
  for (char** member = found->gr_mem; member && *member; ++member) facts.members.push_back(*member);

  // Held from setpwent through endpwent so that two callers never advance the one shared account
  // list between them.
  std::lock_guard<std::mutex> lock(accountListMutex);
  ::setpwent();
  while (struct passwd* account = ::getpwent()) {
    if (account->pw_gid == gid && account->pw_name) facts.primaryOf.push_back(account->pw_name);
  }
  ::endpwent();
  return facts;
}

std::string WhyNotOwnPrivateGroup(gid_t gid) {
  // A set query replaces both lookups entirely.
  if (PrivateGroupQuery query = queryForTest.load()) return query(gid);
  return WhyNotPrivateGroup(ReadGroupFacts(gid), OwnUserName());
}

void SetPrivateGroupQueryForTest(PrivateGroupQuery query) { queryForTest.store(query); }

}  // namespace platform
