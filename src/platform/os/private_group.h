// A user's private group, as Debian and Ubuntu give each user (with umask
// 002, so that the user's folders are often writable by it): the group has
// the user's name, lists no other member and is no other user's primary
// group. Only the user can act through it, so a folder that only its owner
// and the owner's private group can write to is as closed as one that only
// the owner can write to.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// What the system's group and account lists say of one group.
struct GroupFacts {
  bool known = false;                 // the group exists
  std::string name;
  std::vector<std::string> members;   // as the group lists them
  std::vector<std::string> primaryOf; // accounts whose primary group it is
};

// Why the group is not the private group of the user `userName`; "" when
// it is. The reason reads after "the group NAME (gid N)".
std::string WhyNotPrivateGroup(const GroupFacts& group, const std::string& userName);

// The facts of a group, from getgrgid_r and every account (getpwent).
GroupFacts ReadGroupFacts(gid_t gid);

// Why `gid` is not this user's (getuid) private group; "" when it is.
// Answers through the test's query when one is set.
std::string WhyNotOwnPrivateGroup(gid_t gid);

// Test seam: tests cannot make users or groups. nullptr restores the
// system's answer.
using PrivateGroupQuery = std::string (*)(gid_t gid);
void SetPrivateGroupQueryForTest(PrivateGroupQuery query);

}  // namespace platform
