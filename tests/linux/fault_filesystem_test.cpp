// morvelin-fault-fs itself: other tests trust it to serve the tree they
// describe and to fail exactly where they put a fault, so each fault is held
// to what a walk's own system calls see.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../support/requirement.h"
#include "../support/run_process.h"
#include "fault_filesystem.h"

namespace {

using std::chrono::milliseconds;

// One directory entry as the kernel reported it, so that its type and inode can be held against a
// separate stat.
struct Listed {
  std::string name;
  unsigned char type;
  ino_t inode;
};

// Opening and reading have separate errors because the tests must tell a refused opening from a
// listing that fails part way. Entries read before an error are kept.
struct Listing {
  int open_error = 0;  // errno of opening the directory, 0 when it opened
  std::vector<Listed> entries;
  int read_error = 0;  // errno of the getdents64 call that ended the listing, 0 at its end
};

// getdents64 as the walk calls it, not readdir(3), which takes ENOENT for the
// end of the directory.
Listing list(const std::string& directory, size_t buffer_size = 32768) {
  Listing listing;
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    listing.open_error = errno;
    return listing;
  }
  // Made of 64-bit words so that the records, which hold 64-bit fields, are aligned. The size is
  // rounded up: 32768 bytes take 4096 words, 64 bytes take 8.
  std::vector<uint64_t> buffer((buffer_size + 7) / 8);
  for (;;) {
    const ssize_t count = getdents64(descriptor, buffer.data(), buffer_size);
    // Saved at once, since the close further down may overwrite errno.
    if (count < 0) listing.read_error = errno;
    if (count <= 0) break;
    const char* bytes = reinterpret_cast<const char*>(buffer.data());
    for (ssize_t at = 0; at < count;) {
      const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(bytes + at);
      listing.entries.push_back(Listed{entry->d_name, entry->d_type, (ino_t)entry->d_ino});
      // Records vary in length with their names, so the step is the length each record gives for
      // itself. The name has already been copied, and the next call may overwrite the buffer.
      at += entry->d_reclen;
    }
  }
  close(descriptor);
  return listing;
}

std::vector<std::string> names(const Listing& listing) {
  std::vector<std::string> result;
  for (const Listed& entry : listing.entries) result.push_back(entry.name);
  return result;
}

// Puts the two entries for the directory itself and its parent in front. Comparisons with the
// result are exact, so they also require these two first and the others in order.
std::vector<std::string> dots_and(std::vector<std::string> entries) {
  entries.insert(entries.begin(), {".", ".."});
  return entries;
}

// The pointer leads into the listing and is valid only while that listing lives unchanged; nullptr
// means that the name was not listed.
const Listed* entry_named(const Listing& listing, const std::string& name) {
  for (const Listed& entry : listing.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// The errno of a stat of `path` that does not follow links, 0 when it succeeds.
int stat_error(const std::string& path, struct stat* attributes = nullptr) {
  // Takes the attributes when the caller wants just the error, as fstatat needs somewhere to
  // write.
  struct stat ignored;
  return fstatat(AT_FDCWD, path.c_str(), attributes != nullptr ? attributes : &ignored, AT_SYMLINK_NOFOLLOW) == 0
             ? 0
             : errno;
}

struct Fault {
  const char* written;  // as the description spells the errno
  int expected;
};

TEST(FaultFilesystem, ServesTheDescribedTree) {
  REQUIRE_FUSE();
  // The description mixes the forms its syntax allows: blank lines, tabs, repeated blanks, a
  // comment after a directive and a carriage return at a line's end. In /a#b the sign follows no
  // blank and belongs to the name. The largest size is the highest value of a signed 64-bit
  // integer.
  FaultFilesystem filesystem(
      "# listed in the order of the lines, not sorted\n"
      "\n"
      "file /zeta 1000\n"
      "dir  /docs\n"
      "file /docs/empty 0\n"
      "file\t/docs/seven\t7   # blanks of either kind\n"
      "dir /docs/deeper\n"
      "dir /docs/other\n"
      "file /docs/deeper/huge 9223372036854775807\n"
      "file /a#b 3\n"
      "dir /alpha\r\n");

  const Listing root = list(filesystem.root());
  EXPECT_EQ(names(root), dots_and({"zeta", "docs", "a#b", "alpha"}));
  EXPECT_EQ(names(list(filesystem.path("docs"))), dots_and({"empty", "seven", "deeper", "other"}));
  EXPECT_EQ(names(list(filesystem.path("alpha"))), dots_and({}));

  // A directory's link count is two plus its subdirectories, so /docs with deeper and other has 4
  // while the empty /alpha has 2. Files inside add nothing.
  struct Expected {
    const char* path;
    mode_t mode;
    off_t size;
    nlink_t links;
  };
  const Expected expected[] = {
      {"zeta", S_IFREG | 0644, 1000, 1},
      {"docs", S_IFDIR | 0755, 0, 4},  // ".", "..", and two subdirectories
      {"docs/empty", S_IFREG | 0644, 0, 1},
      {"docs/seven", S_IFREG | 0644, 7, 1},
      {"docs/deeper/huge", S_IFREG | 0644, INT64_MAX, 1},
      {"a#b", S_IFREG | 0644, 3, 1},
      {"alpha", S_IFDIR | 0755, 0, 2},
  };
  for (const Expected& example : expected) {
    SCOPED_TRACE(example.path);
    struct stat attributes;
    ASSERT_EQ(stat_error(filesystem.path(example.path), &attributes), 0);
    EXPECT_EQ(attributes.st_mode, example.mode);
    EXPECT_EQ(attributes.st_size, example.size);
    EXPECT_EQ(attributes.st_nlink, example.links);
  }

  // The listing's type and inode agree with the stat of the same entry.
  for (const char* name : {"zeta", "docs", "alpha"}) {
    SCOPED_TRACE(name);
    const Listed* entry = entry_named(root, name);
    ASSERT_NE(entry, nullptr);
    struct stat attributes;
    ASSERT_EQ(stat_error(filesystem.path(name), &attributes), 0);
    EXPECT_EQ(entry->type, S_ISDIR(attributes.st_mode) ? DT_DIR : DT_REG);
    EXPECT_EQ(entry->inode, attributes.st_ino);
  }

  // A described file has a size but no content of its own, and reading it yields that many zero
  // bytes.
  EXPECT_EQ(read_file(filesystem.path("docs/seven")), std::string(7, '\0'));
  // A full drive of 4K units, so that a report of it is known in advance.
  struct statvfs statistics;
  ASSERT_EQ(statvfs(filesystem.root().c_str(), &statistics), 0);
  EXPECT_EQ(statistics.f_frsize, 4096u);
  EXPECT_EQ(statistics.f_bavail, 0u);
}

// Free space past what 64 bits of bytes hold, as statfs passes it on.
TEST(FaultFilesystem, AnswersTheDescribedSpace) {
  REQUIRE_FUSE();
  // The free space is already the largest 64-bit count, so adding the file's share to get the
  // total would wrap round to a small number. The total is expected to stop at the maximum
  // instead.
  FaultFilesystem filesystem("file /f 70000\nspace 18446744073709551615 65536\n");
  struct statvfs statistics;
  ASSERT_EQ(statvfs(filesystem.root().c_str(), &statistics), 0);
  EXPECT_EQ(statistics.f_frsize, 65536u);
  EXPECT_EQ(statistics.f_bavail, UINT64_MAX);
  EXPECT_EQ(statistics.f_bfree, UINT64_MAX);
  EXPECT_EQ(statistics.f_blocks, UINT64_MAX) << "the whole, saturated";
}

TEST(FaultFilesystem, RefusesEveryChange) {
  REQUIRE_FUSE();
  FaultFilesystem filesystem("dir /d\nfile /d/f 5\n");
  const std::string file = filesystem.path("d/f");
  // Each of these expressions gives 0 when the call succeeds and errno when it fails, so a change
  // that was let through shows up as 0 against EROFS.
  EXPECT_EQ(mkdir(filesystem.path("new").c_str(), 0755) == 0 ? 0 : errno, EROFS);
  EXPECT_EQ(open(filesystem.path("new").c_str(), O_WRONLY | O_CREAT, 0644) >= 0 ? 0 : errno, EROFS);
  EXPECT_EQ(open(file.c_str(), O_WRONLY) >= 0 ? 0 : errno, EROFS);
  EXPECT_EQ(unlink(file.c_str()) == 0 ? 0 : errno, EROFS);
  EXPECT_EQ(rename(file.c_str(), filesystem.path("g").c_str()) == 0 ? 0 : errno, EROFS);
  EXPECT_EQ(rmdir(filesystem.path("d").c_str()) == 0 ? 0 : errno, EROFS);
  EXPECT_EQ(chmod(file.c_str(), 0600) == 0 ? 0 : errno, EROFS);
  // A look at the directory afterwards confirms that neither the unlink nor the rename took
  // effect.
  EXPECT_EQ(names(list(filesystem.path("d"))), dots_and({"f"}));
}

// The errnos that the kernel hands on unchanged from a lookup and from an
// opening, by name and by number.
const Fault PASSED_ON[] = {
    {"EIO", EIO},     {"EACCES", EACCES}, {"ENOENT", ENOENT}, {"ENOTCONN", ENOTCONN}, {"ESTALE", ESTALE},
    {"EPERM", EPERM}, {"ENOMEM", ENOMEM}, {"5", EIO},         {"511", 511},
};

TEST(FaultFilesystem, StatErrorFailsTheLookupWhileTheParentListsTheEntry) {
  REQUIRE_FUSE();
  // An entry without an error, to show that the errors stay with the names they were given to.
  std::string description = "file /plain 1\n";
  for (const Fault& fault : PASSED_ON) {
    // The errno's spelling also serves as part of the entry's name, which keeps "EIO" and "5"
    // apart although both mean the same error.
    const std::string name = fault.written;
    description += "file /file-" + name + " 10\nstat-error /file-" + name + " " + name + "\n";
    // The directory is given a child before its error, so the error is tried on one that is not
    // empty.
    description +=
        "dir /dir-" + name + "\nfile /dir-" + name + "/inside 1\nstat-error /dir-" + name + " " + name + "\n";
  }
  FaultFilesystem filesystem(description);
  const Listing root = list(filesystem.root());
  EXPECT_EQ(root.read_error, 0);
  EXPECT_EQ(stat_error(filesystem.path("plain")), 0);
  for (const Fault& fault : PASSED_ON) {
    for (const std::string kind : {"file", "dir"}) {
      const std::string name = kind + "-" + fault.written;
      SCOPED_TRACE(name);
      const Listed* entry = entry_named(root, name);
      ASSERT_NE(entry, nullptr);
      // The type comes from the parent's listing, which must be right even though a stat of the
      // entry fails.
      EXPECT_EQ(entry->type, kind == "dir" ? DT_DIR : DT_REG);
      // Every time, and by any call that looks the name up.
      EXPECT_EQ(stat_error(filesystem.path(name)), fault.expected);
      EXPECT_EQ(stat_error(filesystem.path(name)), fault.expected);
      EXPECT_EQ(open(filesystem.path(name).c_str(), O_RDONLY) >= 0 ? 0 : errno, fault.expected);
    }
  }
}

TEST(FaultFilesystem, OpenErrorFailsOnlyTheOpening) {
  REQUIRE_FUSE();
  std::string description;
  for (const Fault& fault : PASSED_ON) {
    const std::string name = fault.written;
    // The directory, its one file and its error share a name taken from the errno, for example
    // /EIO and /EIO/inside.
    description += "dir /" + name + "\nfile /" + name + "/inside 1\nopen-error /" + name + " " + name + "\n";
  }
  FaultFilesystem filesystem(description);
  const Listing root = list(filesystem.root());
  for (const Fault& fault : PASSED_ON) {
    SCOPED_TRACE(fault.written);
    ASSERT_NE(entry_named(root, fault.written), nullptr);
    struct stat attributes;
    // The stat has to succeed first; otherwise the failed opening below could just as well come
    // from the lookup.
    ASSERT_EQ(stat_error(filesystem.path(fault.written), &attributes), 0);
    EXPECT_TRUE(S_ISDIR(attributes.st_mode));
    EXPECT_EQ(list(filesystem.path(fault.written)).open_error, fault.expected);
    // What is inside can still be looked up; only the listing is refused.
    EXPECT_EQ(stat_error(filesystem.path(std::string(fault.written) + "/inside")), 0);
  }
}

TEST(FaultFilesystem, ListErrorDeliversTheFirstEntriesThenFails) {
  REQUIRE_FUSE();
  // A directory gets `entries` files, and its listing fails after `after` of them. The two dot
  // entries are not counted: with 3 and 1, a listing delivers ".", ".." and one file.
  struct Case {
    int entries;
    int after;
    Fault fault;
    size_t buffer_size;
  };
  const Case cases[] = {
      {3, 0, {"EIO", EIO}, 32768},  // nothing but "." and ".."
      {3, 1, {"EACCES", EACCES}, 32768},
      {3, 3, {"ENOTCONN", ENOTCONN}, 32768},   // every entry, then the error in place of the end
      {3, 2, {"ENOENT", ENOENT}, 32768},       // which readdir(3) would take for the end
      {1000, 600, {"ESTALE", ESTALE}, 32768},  // more than one answer of the filesystem's
      {1000, 600, {"EIO", EIO}, 64},           // a buffer of one or two entries: the offsets must be exact
  };
  std::string description;
  // Each case has a directory of its own, /case0 onwards, so one mount serves them all and the
  // loop below finds each by the same number.
  for (size_t at = 0; at < sizeof cases / sizeof cases[0]; ++at) {
    const std::string directory = "/case" + std::to_string(at);
    description += "dir " + directory + "\n";
    for (int entry = 0; entry < cases[at].entries; ++entry) {
      description += "file " + directory + "/entry-" + std::to_string(entry) + " 1\n";
    }
    description +=
        "list-error " + directory + " " + std::to_string(cases[at].after) + " " + cases[at].fault.written + "\n";
  }
  FaultFilesystem filesystem(description);
  for (size_t at = 0; at < sizeof cases / sizeof cases[0]; ++at) {
    const Case& example = cases[at];
    SCOPED_TRACE("case " + std::to_string(at));
    std::vector<std::string> expected;
    // Entries come in the order of declaration, so the expected names are simply the first ones.
    // For 1000 and 600 these are entry-0 to entry-599, 602 names with the dots.
    for (int entry = 0; entry < example.after; ++entry) expected.push_back("entry-" + std::to_string(entry));
    // Every listing again, not only the first.
    for (int round = 0; round < 2; ++round) {
      // In a buffer of 64 bytes a record such as entry-599 takes 19 bytes of header and 10 of
      // name, rounded up to 32, so two fit. The listing then resumes hundreds of times, and a
      // wrong offset would repeat or skip a name.
      const Listing listing = list(filesystem.path("case" + std::to_string(at)), example.buffer_size);
      EXPECT_EQ(listing.open_error, 0);
      EXPECT_EQ(names(listing), dots_and(expected));
      EXPECT_EQ(listing.read_error, example.fault.expected);
    }
  }
}

TEST(FaultFilesystem, HoldBlocksTheListingUntilReleased) {
  REQUIRE_FUSE();
  FaultFilesystem filesystem("dir /held\nfile /held/a 1\nfile /held/b 2\ndir /free\nfile /free/c 3\nhold /held\n");
  EXPECT_FALSE(filesystem.wait_until_held(milliseconds(50)));  // nobody has listed it yet

  std::atomic<bool> listed(false);
  Listing held;
  std::thread reader([&] {
    held = list(filesystem.path("held"));
    listed = true;
  });
  const bool reached = filesystem.wait_until_held(milliseconds(10000));
  EXPECT_TRUE(reached);
  if (reached) {
    // One blocked request leaves the rest of the filesystem answering, even
    // look-ups in the held directory.
    EXPECT_EQ(names(list(filesystem.path("free"))), dots_and({"c"}));
    EXPECT_EQ(stat_error(filesystem.path("free/c")), 0);
    EXPECT_EQ(stat_error(filesystem.path("held/a")), 0);
    EXPECT_EQ(stat_error(filesystem.path("held")), 0);
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_FALSE(listed);
  }
  filesystem.release();
  reader.join();
  EXPECT_EQ(names(held), dots_and({"a", "b"}));
  EXPECT_EQ(held.read_error, 0);
  // Once released, a listing answers at once.
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(names(list(filesystem.path("held"))), dots_and({"a", "b"}));
  EXPECT_LT(std::chrono::steady_clock::now() - begun, milliseconds(1000));
}

// Every entry below `root`, by its path from there, with its type and size.
struct Found {
  bool directory;
  off_t size;
};
void walk(const std::string& root, const std::string& relative, std::map<std::string, Found>* found) {
  const Listing listing = list(relative.empty() ? root : root + "/" + relative);
  ASSERT_EQ(listing.open_error, 0) << relative;
  ASSERT_EQ(listing.read_error, 0) << relative;
  for (const Listed& entry : listing.entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
    struct stat attributes;
    ASSERT_EQ(stat_error(root + "/" + path, &attributes), 0) << path;
    (*found)[path] = Found{S_ISDIR(attributes.st_mode), attributes.st_size};
    if (S_ISDIR(attributes.st_mode)) walk(root, path, found);
  }
}

TEST(FaultFilesystem, TreeMakesTheShapeItSays) {
  REQUIRE_FUSE();
  // 13 directories, 4 to a directory, breadth first: d1 to d4 in /top, d5 to
  // d8 in d1, d9 to d12 in d2, d13 in d3; 3 files in /top and in each.
  const std::string description = "dir /top\nfile /top/mine 5\ntree /top 13 3 4\ntree / 0 2 7\n";
  std::map<std::string, std::string> expected_directories{{"top", "top"}};
  for (int number = 1; number <= 13; ++number) {
    const std::string parent = number <= 4 ? "top" : expected_directories.at("d" + std::to_string((number - 1) / 4));
    expected_directories["d" + std::to_string(number)] = parent + "/d" + std::to_string(number);
  }
  std::set<std::string> expected{"f0", "f1", "top/mine"};
  for (const auto& directory : expected_directories) {
    expected.insert(directory.second);
    for (const char* file : {"/f0", "/f1", "/f2"}) expected.insert(directory.second + file);
  }

  std::map<std::string, Found> first;
  for (int mount = 0; mount < 2; ++mount) {
    SCOPED_TRACE("mount " + std::to_string(mount));
    FaultFilesystem filesystem(description);
    std::map<std::string, Found> found;
    walk(filesystem.root(), "", &found);
    std::set<std::string> paths;
    std::set<off_t> sizes;
    for (const auto& entry : found) {
      paths.insert(entry.first);
      const std::string name = entry.first.substr(entry.first.rfind('/') + 1);
      EXPECT_EQ(entry.second.directory, name == "top" || name[0] == 'd') << entry.first;
      if (!entry.second.directory && entry.first != "top/mine") {
        EXPECT_GE(entry.second.size, 1) << entry.first;
        EXPECT_LE(entry.second.size, 1 << 20) << entry.first;
        sizes.insert(entry.second.size);
      }
    }
    EXPECT_EQ(paths, expected);
    EXPECT_GT(sizes.size(), 10u) << "sizes drawn, not one size for all";
    // The same description gives the same tree, sizes and all.
    if (mount == 0) first = found;
    for (const auto& entry : found) EXPECT_EQ(entry.second.size, first[entry.first].size) << entry.first;
  }
}

TEST(FaultFilesystem, DelayAppliesToEachRequestAndManyAreServedAtOnce) {
  REQUIRE_FUSE();
  const auto lookup_delay = milliseconds(200);
  const auto listing_delay = milliseconds(300);
  const int parallel = 16;
  std::string description = "delay 200000 300000\n";
  for (int number = 0; number < parallel; ++number) description += "file /f" + std::to_string(number) + " 1\n";
  FaultFilesystem filesystem(description);
  const auto timed = [](const std::function<void()>& work) {
    const auto begun = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - begun;
  };

  // A listing delivers its entries after the delay; the request that finds
  // the end costs none, so the listing is one request however often the
  // caller asks.
  Listing root;
  EXPECT_GE(timed([&] { root = list(filesystem.root()); }), listing_delay);
  EXPECT_EQ(root.entries.size(), 2u + parallel);
  EXPECT_GE(timed([&] { EXPECT_EQ(stat_error(filesystem.path("f0")), 0); }), lookup_delay);

  // Names the kernel has not looked up yet, in one directory: it locks the
  // directory for such a look-up unless told it need not.
  std::vector<std::thread> threads;
  std::atomic<int> ready(0);
  std::atomic<bool> go(false);
  std::atomic<int> failed(0);
  for (int number = 1; number < parallel; ++number) {
    threads.emplace_back([&, number] {
      ++ready;
      while (!go) std::this_thread::yield();
      if (stat_error(filesystem.path("f" + std::to_string(number))) != 0) ++failed;
    });
  }
  while (ready < parallel - 1) std::this_thread::yield();
  const auto all = timed([&] {
    go = true;
    for (std::thread& thread : threads) thread.join();
  });
  EXPECT_EQ(failed, 0);
  EXPECT_GE(all, lookup_delay);
  // One at a time they would take 15 delays; a generous bound that only
  // tells served at once from served in turn.
  EXPECT_LT(all, (parallel - 1) * lookup_delay / 2) << "look-ups served one after another";

  const FaultFilesystem::Requests served = filesystem.requests();
  EXPECT_EQ(served.listings, 1u);
  EXPECT_GE(served.lookups, (unsigned long long)parallel);
}

TEST(FaultFilesystem, SigtermUnmountsEvenDuringAHold) {
  REQUIRE_FUSE();
  // Each round mounts a filesystem of its own, because a stopped one cannot be started again.
  for (const bool holding : {false, true}) {
    SCOPED_TRACE(holding ? "a listing held" : "idle");
    FaultFilesystem filesystem("dir /held\nfile /held/a 1\nhold /held\n");
    std::thread reader;
    if (holding) {
      reader = std::thread([&] { list(filesystem.path("held")); });
      EXPECT_TRUE(filesystem.wait_until_held(milliseconds(10000)));
    }
    const auto begun = std::chrono::steady_clock::now();
    // A status of 0 means that the server ended by itself; had stop() needed SIGKILL, it would
    // return -1. The limit of 5 seconds below is also shorter than the 10 that stop() waits before
    // it kills.
    EXPECT_EQ(filesystem.stop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, milliseconds(5000));
    EXPECT_FALSE(filesystem.mounted());
    // Joined only after the stop, as nothing releases the hold here: the blocked call returns
    // because its server is gone. What the reader got is not checked.
    if (reader.joinable()) reader.join();
  }
}

TEST(FaultFilesystem, RefusesAMalformedDescription) {
  // Needs the private namespace too: were a description accepted, the mount
  // must not reach the machine's.
  REQUIRE_FUSE();
  struct Case {
    std::string description;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"# a comment\n\ndir /a\nfrobnicate /a\n", 4, "unknown directive 'frobnicate'"},
      {"dir\n", 1, "expected: dir PATH"},
      {"file /f 12 13\n", 1, "expected: file PATH SIZE"},
      {"file /f 12k\n", 1, "size '12k' is not a decimal number"},
      {"file /f 9223372036854775808\n", 1, "size '9223372036854775808'"},
      {"dir relative\n", 1, "'relative' is not an absolute path"},
      {"dir /a/\n", 1, "does not end in a name"},
      {"dir /..\n", 1, "does not end in a name"},
      {"dir /" + std::string(256, 'n') + "\n", 1, "of 1 to 255 bytes"},
      {"dir /a/b\n", 1, "/a has not been declared"},
      {"file /f 1\ndir /f/g\n", 2, "/f is a file"},
      {"dir /a\nfile /a 1\n", 2, "/a is declared twice"},
      {"stat-error /nowhere EIO\n", 1, "/nowhere has not been declared"},
      {"dir /a\nstat-error /a EWHATEVER\n", 2, "'EWHATEVER' is neither a known errno name nor a number"},
      {"dir /a\nstat-error /a 0\n", 2, "'0' is neither"},
      {"dir /a\nstat-error /a 512\n", 2, "'512' is neither"},
      {"dir /a\nstat-error /a EIO\nstat-error /a EIO\n", 3, "has a stat-error already"},
      {"file /f 1\nopen-error /f EIO\n", 2, "/f is a file, not a directory"},
      {"dir /a\nopen-error /a ENOSYS\n", 2, "open-error cannot be ENOSYS"},
      {"dir /a\nlist-error /a 1\n", 2, "expected: list-error PATH AFTER ERRNO"},
      {"dir /a\nlist-error /a 2 EIO\nfile /a/x 1\n# the end\n", 2, "/a holds only 1 of the 2 entries"},
      {"dir /a\nhold /a\n", 2, "hold needs the command-line option --release"},
      {"space 1\n", 1, "expected: space AVAILABLE UNIT"},
      {"space 18446744073709551616 4096\n", 1, "unit count '18446744073709551616'"},
      {"space 1 4294967296\n", 1, "unit size '4294967296'"},
      {"space 1 0\n", 1, "the unit size must not be 0"},
      {"space 1 4096\nspace 2 4096\n", 2, "space is given already"},
      {"tree / 1 1\n", 1, "expected: tree PATH DIRECTORIES FILES FANOUT"},
      {"tree /nowhere 1 1 1\n", 1, "/nowhere has not been declared"},
      {"file /f 1\ntree /f 0 1 1\n", 2, "/f is a file, not a directory"},
      {"tree / 2 1 0\n", 1, "a tree of directories needs a fanout of at least 1"},
      {"tree / 1 x 1\n", 1, "file count 'x'"},
      {"tree / 10000001 0 1\n", 1, "a tree holds at most 10000000 entries"},
      {"tree / 5000000 1 2\n", 1, "a tree holds at most 10000000 entries"},
      {"tree / 1 18446744073709551615 1\n", 1, "a tree holds at most 10000000 entries"},
      {"dir /d2\ntree / 3 0 3\n", 2, "/d2 is declared twice"},
      {"delay 1\n", 1, "expected: delay LOOKUP LISTING"},
      {"delay 10000001 0\n", 1, "look-up delay '10000001' is not a decimal number up to 10000000"},
      {"delay 0 1ms\n", 1, "listing delay '1ms'"},
      {"delay 0 0\ndelay 0 0\n", 2, "delay is given already"},
  };
  for (const Case& example : cases) {
    SCOPED_TRACE(example.description);
    const TemporaryFile description("fault-description");
    const std::string& description_path = description.path();
    const std::string mount_point = temporary_path("fault-mount-point");
    std::ofstream(description_path, std::ios::binary) << example.description;
    unlink(mount_point.c_str());
    ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
    ProcessOptions options;
    options.arguments = {"/usr/bin/timeout", "10", MORVELIN_FAULT_FS_PATH, description_path, mount_point};
    const ProcessResult run = run_process(options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standard_error.rfind(
                  "morvelin-fault-fs: " + description_path + ": line " + std::to_string(example.line) + ": ", 0),
              0u)
        << run.standard_error;
    EXPECT_NE(run.standard_error.find(example.message), std::string::npos) << run.standard_error;
    EXPECT_FALSE(FaultFilesystem::mounted_at(mount_point));
    umount2(mount_point.c_str(), MNT_DETACH);
    rmdir(mount_point.c_str());
  }
}

}  // namespace
