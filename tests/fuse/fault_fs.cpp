// morvelin-fault-fs [--release FILE] [--reached FILE] [--tally FILE] DESCRIPTION_FILE MOUNTPOINT
//
// A read-only FUSE filesystem that serves the tree a test describes and
// fails where the description says, so that the walk can be put in front of
// faults that no real filesystem makes on demand: an entry that is listed but
// cannot be looked up, a directory that cannot be opened, a listing that
// breaks off after some entries, a listing that does not answer. With a
// delay it is also a model of a parallel filesystem's metadata server, whose
// every look-up and listing costs a round trip, many of them served at once:
// the benchmark of walks bound by metadata latency (bench/mpi.sh) mounts it.
//
// The description has one directive a line; a word that starts with "#"
// begins a comment; fields are separated by blanks; paths are absolute
// within the filesystem and a parent is declared before its children:
//
//   dir PATH                    a directory
//   file PATH SIZE              a regular file of SIZE bytes, which read as zeros
//   stat-error PATH ERRNO       looking PATH up fails, while its parent still lists it
//   open-error PATH ERRNO       opening directory PATH fails
//   list-error PATH AFTER ERRNO reading directory PATH fails once AFTER entries came
//   hold PATH                   reading directory PATH waits until the --release file exists
//   same-inode PATH OTHER       PATH shows OTHER's inode number, as some filesystems repeat them
//   space AVAILABLE UNIT        statfs answers AVAILABLE free units of UNIT bytes (else a
//                               full filesystem of 4096-byte units)
//   tree PATH DIRECTORIES FILES FANOUT
//                               fills directory PATH with DIRECTORIES directories d1, d2, ...
//                               in breadth-first order, FANOUT of them to a directory (d1 to
//                               dFANOUT in PATH, the next FANOUT in d1, ...), then FILES files
//                               f0, f1, ... in PATH and in each of them, of sizes from 1 byte
//                               to 1 MiB, log-uniform, the same on every mount of the same
//                               description; at most 10,000,000 entries
//   delay LOOKUP LISTING        every look-up and attribute request waits LOOKUP
//                               microseconds before it answers, every listing request that
//                               delivers entries LISTING microseconds (at most 10,000,000)
//
// The delays make a round trip to a metadata server: each request waits in
// a thread of its own, up to MOST_THREADS at once, so that N requests at
// once take about one delay, not N, as they would from a server of that
// latency; and the kernel may send look-ups and listings in one directory at
// once (parallel_directory_operations.h). The kernel keeps no look-up (entry
// timeout 0, no readdirplus), so every walk of the tree pays for what it
// asks, the first as much as the next. With a delay it keeps, for a second,
// the attributes a look-up brought, so that a stat costs its look-up and no
// second request for attributes; without one it keeps none, and a stat is
// both. A listing request carries what fits in the kernel's buffer; the
// request that finds the end answers at once, as a client told of the end
// with the last entries would not ask. The opening of a directory and statfs
// cost nothing.
//
// --tally FILE writes, once the filesystem is unmounted, how many look-up
// and attribute requests ("lookups N") and listing requests that delivered
// entries ("listings N") it served, so that a benchmark can tell what its
// walk cost in round trips.
//
// ERRNO is a name such as EIO or a number from 1 to 511 (not ENOSYS for
// open-error: the kernel takes that for "no opening needed"). Entries are
// listed in the order of their lines, after "." and "..". A malformed
// description is told on standard error with its line, and the exit status
// is 2. SIGTERM, SIGINT or SIGHUP unmounts, and the exit status is 0.

// 3.12: the loop configuration that sets how many threads serve.
#define FUSE_USE_VERSION 312

#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "parallel_directory_operations.h"

namespace {

const char PROGRAM[] = "morvelin-fault-fs";
const size_t LONGEST_NAME = 255;
// The kernel refuses an answer whose error is 512 or more, and the request
// it answers then never ends.
const uint64_t LARGEST_ERRNO = 511;
const auto RELEASE_POLL = std::chrono::milliseconds(10);
// A test that forgets to release must not leave the walk hanging for ever.
const auto LONGEST_HOLD = std::chrono::seconds(60);
const off_t FIRST_ENTRY_POSITION = 2;  // after "." and ".."
// Enough for every request the walks of a benchmark keep in flight (up to
// 16 read-ahead workers of morvelin's, a look-up for each process of
// morvelin-mpi's), each served in a thread of its own; libfuse's default
// of 10 would queue the rest behind the delay.
const unsigned MOST_THREADS = 1024;
const uint64_t LONGEST_DELAY_MICROSECONDS = 10000000;
const uint64_t MOST_TREE_ENTRIES = 10000000;
const uint64_t LARGEST_TREE_FILE = 1 << 20;

struct Entry {
  std::string name;
  size_t parent = 0;
  bool directory = true;
  uint64_t size = 0;
  std::vector<size_t> children;
  int stat_error = 0;
  int open_error = 0;
  bool list_fails = false;
  size_t list_after = 0;
  int list_error = 0;
  unsigned list_line = 0;
  std::string list_path;
  bool held = false;
  size_t inode_from = SIZE_MAX;  // the entry whose inode number it shows, when not its own
};

struct Server {
  std::vector<Entry> entries{Entry{}};  // the root first
  std::unordered_map<std::string, size_t> by_path{{"/", 0}};
  std::string release_path;
  std::string reached_path;
  time_t started = time(nullptr);
  bool space_given = false;
  uint64_t available_units = 0;
  uint64_t unit_size = 4096;
  bool delay_given = false;
  std::chrono::microseconds lookup_delay{0};
  std::chrono::microseconds listing_delay{0};
  std::string tally_path;
  // Seeded once, so that the same description gives the same sizes.
  std::mt19937_64 tree_sizes{1};
};

// How many delayed requests were served, for --tally.
std::atomic<uint64_t> lookups_served(0);
std::atomic<uint64_t> listings_served(0);

struct ErrnoName {
  const char* name;
  int number;
};

const ErrnoName ERRNO_NAMES[] = {
    {"EPERM", EPERM},       {"ENOENT", ENOENT},         {"EINTR", EINTR},
    {"EIO", EIO},           {"ENXIO", ENXIO},           {"EBADF", EBADF},
    {"EAGAIN", EAGAIN},     {"ENOMEM", ENOMEM},         {"EACCES", EACCES},
    {"EFAULT", EFAULT},     {"EBUSY", EBUSY},           {"ENODEV", ENODEV},
    {"ENOTDIR", ENOTDIR},   {"EISDIR", EISDIR},         {"EINVAL", EINVAL},
    {"ENFILE", ENFILE},     {"EMFILE", EMFILE},         {"ENOSPC", ENOSPC},
    {"EROFS", EROFS},       {"ELOOP", ELOOP},           {"ENAMETOOLONG", ENAMETOOLONG},
    {"ENOSYS", ENOSYS},     {"ENODATA", ENODATA},       {"EOVERFLOW", EOVERFLOW},
    {"EBADMSG", EBADMSG},   {"EOPNOTSUPP", EOPNOTSUPP}, {"ECONNABORTED", ECONNABORTED},
    {"ENOTCONN", ENOTCONN}, {"ETIMEDOUT", ETIMEDOUT},   {"ESTALE", ESTALE},
    {"EUCLEAN", EUCLEAN},   {"EREMOTEIO", EREMOTEIO},
};

struct ParseError {
  std::string message;
};

bool parse_decimal(const std::string& text, uint64_t limit, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t result = 0;
  for (char character : text) {
    if (character < '0' || character > '9') return false;
    const uint64_t digit = (uint64_t)(character - '0');
    if (result > (limit - digit) / 10) return false;
    result = result * 10 + digit;
  }
  *value = result;
  return true;
}

uint64_t number(const std::string& text, uint64_t limit, const char* what) {
  uint64_t value = 0;
  if (!parse_decimal(text, limit, &value)) {
    throw ParseError{std::string(what) + " '" + text + "' is not a decimal number up to " + std::to_string(limit)};
  }
  return value;
}

int error_number(const std::string& text) {
  for (const ErrnoName& known : ERRNO_NAMES) {
    if (text == known.name) return known.number;
  }
  uint64_t value = 0;
  if (!parse_decimal(text, LARGEST_ERRNO, &value) || value == 0) {
    throw ParseError{"'" + text + "' is neither a known errno name nor a number from 1 to " +
                     std::to_string(LARGEST_ERRNO)};
  }
  return (int)value;
}

void expect_fields(const std::vector<std::string>& fields, size_t count, const char* form) {
  if (fields.size() != count) throw ParseError{std::string("expected: ") + form};
}

size_t declared(const Server& server, const std::string& path) {
  const auto found = server.by_path.find(path);
  if (found == server.by_path.end()) throw ParseError{path + " has not been declared"};
  return found->second;
}

Entry& declared_directory(Server& server, const std::string& path) {
  Entry& entry = server.entries[declared(server, path)];
  if (!entry.directory) throw ParseError{path + " is a file, not a directory"};
  return entry;
}

void add_entry(Server& server, const std::string& path, bool directory, uint64_t size) {
  const size_t separator = path.rfind('/');
  if (path.empty() || path[0] != '/') throw ParseError{"'" + path + "' is not an absolute path"};
  const std::string name = path.substr(separator + 1);
  if (name.empty() || name == "." || name == ".." || name.size() > LONGEST_NAME) {
    throw ParseError{"'" + path + "' does not end in a name of 1 to 255 bytes"};
  }
  if (server.by_path.count(path) != 0) throw ParseError{path + " is declared twice"};
  const std::string parent_path = separator == 0 ? "/" : path.substr(0, separator);
  const size_t parent = declared(server, parent_path);
  if (!server.entries[parent].directory) throw ParseError{parent_path + " is a file, not a directory"};
  Entry entry;
  entry.name = name;
  entry.parent = parent;
  entry.directory = directory;
  entry.size = size;
  server.entries.push_back(entry);
  const size_t index = server.entries.size() - 1;
  server.entries[parent].children.push_back(index);
  server.by_path[path] = index;
}

// Log-uniform from 1 byte to LARGEST_TREE_FILE, as files of a real tree
// are mostly small, and from the server's own seeded generator.
uint64_t tree_file_size(Server& server) {
  const double fraction = (double)(server.tree_sizes() >> 11) / (double)(UINT64_C(1) << 53);
  const double size = std::exp(fraction * std::log((double)LARGEST_TREE_FILE));
  return std::min<uint64_t>(LARGEST_TREE_FILE, std::max<uint64_t>(1, (uint64_t)size));
}

void add_tree(Server& server, const std::string& path, uint64_t directories, uint64_t files, uint64_t fanout) {
  declared_directory(server, path);
  if (directories > 0 && fanout == 0) throw ParseError{"a tree of directories needs a fanout of at least 1"};
  if (directories > MOST_TREE_ENTRIES || files > (MOST_TREE_ENTRIES - directories) / (directories + 1)) {
    throw ParseError{"a tree holds at most " + std::to_string(MOST_TREE_ENTRIES) + " entries"};
  }
  // The paths of PATH (0) and of d1, d2, ...: dN is in the directory numbered (N - 1) / FANOUT.
  std::vector<std::string> paths{path == "/" ? "" : path};
  paths.reserve((size_t)directories + 1);
  for (uint64_t number = 1; number <= directories; ++number) {
    paths.push_back(paths[(size_t)((number - 1) / fanout)] + "/d" + std::to_string(number));
    add_entry(server, paths.back(), true, 0);
  }
  for (const std::string& directory : paths) {
    for (uint64_t number = 0; number < files; ++number) {
      add_entry(server, directory + "/f" + std::to_string(number), false, tree_file_size(server));
    }
  }
}

std::chrono::microseconds delay_of(const std::string& text, const char* what) {
  return std::chrono::microseconds(number(text, LONGEST_DELAY_MICROSECONDS, what));
}

void apply(Server& server, const std::string& directive, const std::vector<std::string>& fields, unsigned line_number) {
  if (directive == "dir") {
    expect_fields(fields, 1, "dir PATH");
    add_entry(server, fields[0], true, 0);
  } else if (directive == "file") {
    expect_fields(fields, 2, "file PATH SIZE");
    add_entry(server, fields[0], false, number(fields[1], INT64_MAX, "size"));
  } else if (directive == "stat-error") {
    expect_fields(fields, 2, "stat-error PATH ERRNO");
    Entry& entry = server.entries[declared(server, fields[0])];
    if (entry.stat_error != 0) throw ParseError{fields[0] + " has a stat-error already"};
    entry.stat_error = error_number(fields[1]);
  } else if (directive == "open-error") {
    expect_fields(fields, 2, "open-error PATH ERRNO");
    Entry& directory = declared_directory(server, fields[0]);
    if (directory.open_error != 0) throw ParseError{fields[0] + " has an open-error already"};
    directory.open_error = error_number(fields[1]);
    // The kernel takes ENOSYS from opendir for "opening is not needed" and
    // opens every directory from then on without asking.
    if (directory.open_error == ENOSYS) throw ParseError{"open-error cannot be ENOSYS"};
  } else if (directive == "list-error") {
    expect_fields(fields, 3, "list-error PATH AFTER ERRNO");
    Entry& directory = declared_directory(server, fields[0]);
    if (directory.list_fails) throw ParseError{fields[0] + " has a list-error already"};
    directory.list_fails = true;
    directory.list_after = (size_t)number(fields[1], SIZE_MAX, "entry count");
    directory.list_error = error_number(fields[2]);
    directory.list_line = line_number;
    directory.list_path = fields[0];
  } else if (directive == "hold") {
    expect_fields(fields, 1, "hold PATH");
    if (server.release_path.empty()) throw ParseError{"hold needs the command-line option --release FILE"};
    Entry& directory = declared_directory(server, fields[0]);
    if (directory.held) throw ParseError{fields[0] + " is held already"};
    directory.held = true;
  } else if (directive == "same-inode") {
    expect_fields(fields, 2, "same-inode PATH OTHER");
    const size_t other = declared(server, fields[1]);
    server.entries[declared(server, fields[0])].inode_from = other;
  } else if (directive == "space") {
    expect_fields(fields, 2, "space AVAILABLE UNIT");
    if (server.space_given) throw ParseError{"space is given already"};
    server.space_given = true;
    server.available_units = number(fields[0], UINT64_MAX, "unit count");
    // The kernel hands statfs's unit on in 32 bits.
    server.unit_size = number(fields[1], UINT32_MAX, "unit size");
    if (server.unit_size == 0) throw ParseError{"the unit size must not be 0"};
  } else if (directive == "tree") {
    expect_fields(fields, 4, "tree PATH DIRECTORIES FILES FANOUT");
    add_tree(server, fields[0], number(fields[1], UINT64_MAX, "directory count"),
             number(fields[2], UINT64_MAX, "file count"), number(fields[3], UINT64_MAX, "fanout"));
  } else if (directive == "delay") {
    expect_fields(fields, 2, "delay LOOKUP LISTING");
    if (server.delay_given) throw ParseError{"delay is given already"};
    server.delay_given = true;
    server.lookup_delay = delay_of(fields[0], "look-up delay");
    server.listing_delay = delay_of(fields[1], "listing delay");
  } else {
    throw ParseError{"unknown directive '" + directive + "'"};
  }
}

// A list-error's count is checked once the whole tree is known, because the
// directory's entries may be declared after it.
void check_list_errors(const Server& server) {
  for (const Entry& entry : server.entries) {
    if (entry.list_fails && entry.list_after > entry.children.size()) {
      throw ParseError{"line " + std::to_string(entry.list_line) + ": " + entry.list_path + " holds only " +
                       std::to_string(entry.children.size()) + " of the " + std::to_string(entry.list_after) +
                       " entries its list-error delivers"};
    }
  }
}

bool load_description(const std::string& text, Server& server, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  for (unsigned line_number = 1; std::getline(lines, line); ++line_number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string directive;
    if (!(words >> directive) || directive[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::string word; words >> word && word[0] != '#';) fields.push_back(word);
    try {
      apply(server, directive, fields, line_number);
    } catch (const ParseError& fault) {
      *error = "line " + std::to_string(line_number) + ": " + fault.message;
      return false;
    }
  }
  try {
    check_list_errors(server);
  } catch (const ParseError& fault) {
    *error = fault.message;
    return false;
  }
  return true;
}

const Server& server() { return *static_cast<const Server*>(fuse_get_context()->private_data); }

const Entry* find(const char* path, size_t* index = nullptr) {
  const auto found = server().by_path.find(path);
  if (found == server().by_path.end()) return nullptr;
  if (index != nullptr) *index = found->second;
  return &server().entries[found->second];
}

ino_t inode_of(size_t index) {
  const size_t shown = server().entries[index].inode_from;
  return (ino_t)(shown != SIZE_MAX ? shown : index) + 1;
}

struct stat attributes_of(size_t index) {
  const Entry& entry = server().entries[index];
  struct stat attributes;
  memset(&attributes, 0, sizeof attributes);
  attributes.st_ino = inode_of(index);
  attributes.st_mode = entry.directory ? (S_IFDIR | 0755) : (S_IFREG | 0644);
  attributes.st_nlink = 1;
  if (entry.directory) {
    attributes.st_nlink = 2;
    for (size_t child : entry.children) attributes.st_nlink += server().entries[child].directory ? 1 : 0;
  }
  attributes.st_size = (off_t)entry.size;
  attributes.st_blocks = (blkcnt_t)((entry.size + 511) / 512);
  attributes.st_blksize = 4096;
  attributes.st_atime = attributes.st_mtime = attributes.st_ctime = server().started;
  return attributes;
}

void* start(struct fuse_conn_info* connection, struct fuse_config* config) {
  // Every lookup and stat of the program under test must reach the
  // filesystem, or a fault could be answered from the kernel's cache.
  connection->want &= ~(unsigned)(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO);
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  // Without a cache of attributes, a stat asks for them once more right
  // after the look-up that brought them, and costs two round trips where a
  // parallel filesystem's client, keeping what its look-up returned, pays
  // one. Every walk still looks each entry up again (entry timeout 0).
  if (server().delay_given) config->attr_timeout = 1;
  config->negative_timeout = 0;
  config->use_ino = 1;
  config->kernel_cache = 0;
  return fuse_get_context()->private_data;
}

// A round trip to the metadata server: measured from when the request
// reached this thread, whatever the answer.
void wait_for(std::chrono::microseconds delay, std::atomic<uint64_t>& served) {
  served.fetch_add(1, std::memory_order_relaxed);
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
}

// The high-level interface asks this for a look-up as for a stat.
int get_attributes(const char* path, struct stat* attributes, struct fuse_file_info*) {
  wait_for(server().lookup_delay, lookups_served);
  size_t index = 0;
  const Entry* entry = find(path, &index);
  if (entry == nullptr) return -ENOENT;
  if (entry->stat_error != 0) return -entry->stat_error;
  *attributes = attributes_of(index);
  return 0;
}

int open_directory(const char* path, struct fuse_file_info* file) {
  size_t index = 0;
  const Entry* entry = find(path, &index);
  if (entry == nullptr) return -ENOENT;
  if (!entry->directory) return -ENOTDIR;
  if (entry->open_error != 0) return -entry->open_error;
  file->fh = index;
  return 0;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Once one hold has waited its longest, no listing is held any more: a walk
// makes several calls for one directory and must not wait that long each time.
std::atomic<bool> hold_given_up(false);

bool released() { return hold_given_up || exists(server().release_path); }

// The thread that serves this request waits; the others go on serving,
// look-ups in the held directory too, since the kernel may send them while
// a listing of it is out (parallel_directory_operations.h).
void hold_until_released() {
  const Server& served = server();
  if (!served.reached_path.empty()) close(open(served.reached_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  struct fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
  const auto give_up = std::chrono::steady_clock::now() + LONGEST_HOLD;
  while (!released() && !fuse_session_exited(session)) {
    if (std::chrono::steady_clock::now() >= give_up) hold_given_up = true;
    std::this_thread::sleep_for(RELEASE_POLL);
  }
}

// Each entry carries the position after it, so that the kernel asks for
// exactly the rest when the caller's buffer fills, and a list-error falls on
// the call that begins after the AFTER-th entry however the calls split.
int read_directory(const char*, void* buffer, fuse_fill_dir_t add, off_t position, struct fuse_file_info* file,
                   enum fuse_readdir_flags) {
  const size_t index = (size_t)file->fh;
  const Entry& directory = server().entries[index];
  if (position < 0) return -EINVAL;
  if (directory.held && !released()) hold_until_released();
  const size_t delivered = directory.list_fails ? directory.list_after : directory.children.size();
  const off_t end = FIRST_ENTRY_POSITION + (off_t)delivered;
  if (directory.list_fails && position >= end) return -directory.list_error;
  if (position < end) wait_for(server().listing_delay, listings_served);
  for (; position < end; ++position) {
    const char* name = position == 0 ? "." : position == 1 ? ".." : nullptr;
    const size_t shown = position == 0   ? index
                         : position == 1 ? directory.parent
                                         : directory.children[(size_t)(position - FIRST_ENTRY_POSITION)];
    if (name == nullptr) name = server().entries[shown].name.c_str();
    struct stat attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.st_ino = inode_of(shown);
    attributes.st_mode = server().entries[shown].directory ? S_IFDIR : S_IFREG;
    if (add(buffer, name, &attributes, position + 1, (enum fuse_fill_dir_flags)0) != 0) break;
  }
  return 0;
}

int read_file(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info*) {
  const Entry* entry = find(path);
  if (entry == nullptr) return -ENOENT;
  if (entry->directory) return -EISDIR;
  if (offset < 0) return -EINVAL;
  if ((uint64_t)offset >= entry->size) return 0;
  const size_t count = (size_t)std::min<uint64_t>(size, entry->size - (uint64_t)offset);
  memset(buffer, 0, count);
  return (int)count;
}

// Unless the description says otherwise, a full filesystem of 4K units, so
// that the free space a report shows is known: none.
int filesystem_statistics(const char*, struct statvfs* statistics) {
  const Server& served = server();
  memset(statistics, 0, sizeof *statistics);
  statistics->f_bsize = statistics->f_frsize = (unsigned long)served.unit_size;
  for (const Entry& entry : served.entries) {
    const fsblkcnt_t blocks = (fsblkcnt_t)(entry.size / served.unit_size + (entry.size % served.unit_size != 0));
    statistics->f_blocks = statistics->f_blocks > UINT64_MAX - blocks ? UINT64_MAX : statistics->f_blocks + blocks;
  }
  // What is free is part of the whole.
  statistics->f_blocks = statistics->f_blocks > UINT64_MAX - served.available_units
                             ? UINT64_MAX
                             : statistics->f_blocks + served.available_units;
  statistics->f_bfree = statistics->f_bavail = served.available_units;
  statistics->f_files = served.entries.size();
  statistics->f_namemax = LONGEST_NAME;
  return 0;
}

int usage() {
  fprintf(stderr, "usage: %s [--release FILE] [--reached FILE] [--tally FILE] DESCRIPTION_FILE MOUNTPOINT\n",
          PROGRAM);
  return 2;
}

int serve(Server& server, const std::string& mount_point) {
  struct fuse_operations operations;
  memset(&operations, 0, sizeof operations);
  operations.init = start;
  operations.getattr = get_attributes;
  operations.opendir = open_directory;
  operations.readdir = read_directory;
  operations.read = read_file;
  operations.statfs = filesystem_statistics;

  // Mounted read-only, the kernel answers every change with EROFS before
  // asking the filesystem; allow_other lets a walk as an unprivileged user in.
  std::string name = PROGRAM;
  std::string option = "-o";
  std::string mount_options = std::string("ro,allow_other,fsname=") + PROGRAM + ",subtype=" + PROGRAM;
  char* arguments[] = {&name[0], &option[0], &mount_options[0], nullptr};
  struct fuse_args fuse_arguments = FUSE_ARGS_INIT(3, arguments);
  struct fuse* fuse = fuse_new(&fuse_arguments, &operations, sizeof operations, &server);
  if (fuse == nullptr) {
    fuse_opt_free_args(&fuse_arguments);
    return 1;
  }
  int status = 1;
  // Before the mount, so that a SIGTERM that comes early still unmounts.
  if (fuse_set_signal_handlers(fuse_get_session(fuse)) == 0 && fuse_mount(fuse, mount_point.c_str()) == 0) {
    if (!allow_parallel_directory_operations(fuse_get_session(fuse))) {
      fprintf(stderr, "%s: directory operations stay one at a time a directory\n", PROGRAM);
    }
    // A loop ended by one of the signals it handles answers that signal's number.
    // Every waiting request holds a thread; idle ones are kept, since a
    // walk's requests come in bursts and a thread started on each would
    // add to the delay.
    struct fuse_loop_config* loop_config = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop_config, MOST_THREADS);
    fuse_loop_cfg_set_idle_threads(loop_config, MOST_THREADS);
    const int loop = fuse_loop_mt(fuse, loop_config);
    fuse_loop_cfg_destroy(loop_config);
    status = loop == 0 || loop == SIGTERM || loop == SIGINT || loop == SIGHUP ? 0 : 1;
    fuse_unmount(fuse);
  }
  fuse_remove_signal_handlers(fuse_get_session(fuse));
  fuse_destroy(fuse);
  fuse_opt_free_args(&fuse_arguments);  // the parsing of the options may have copied them
  if (!server.tally_path.empty()) {
    std::ofstream tally(server.tally_path, std::ios::binary);
    tally << "lookups " << lookups_served.load() << "\nlistings " << listings_served.load() << "\n";
    if (!tally.flush()) status = 1;
  }
  return status;
}

}  // namespace

// A directory still open when the server stops keeps libfuse's handle for
// it: the kernel sends no release once the filesystem is unmounted. That is
// no leak of ours, and must not fail a sanitized run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfuse3.so\n"; }

int main(int argc, char** argv) {
  Server server;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--release" || argument == "--reached") && i + 1 < argc) {
      (argument == "--release" ? server.release_path : server.reached_path) = argv[++i];
    } else if (argument == "--tally" && i + 1 < argc) {
      server.tally_path = argv[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      return usage();
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2) return usage();

  std::ifstream file(positional[0], std::ios::binary);
  if (!file) {
    fprintf(stderr, "%s: cannot read %s: %s\n", PROGRAM, positional[0].c_str(), strerror(errno));
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string error;
  if (!load_description(text.str(), server, &error)) {
    fprintf(stderr, "%s: %s: %s\n", PROGRAM, positional[0].c_str(), error.c_str());
    return 2;
  }
  // A delay is a sleep, and the kernel's default slack of 50 microseconds
  // would lengthen each one by a tenth of a 500-microsecond round trip.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  return serve(server, positional[1]);
}
