// A directory tree made for one test and removed after it.
#ifndef MORVELIN_TESTS_SUPPORT_TEMPORARY_TREE_H
#define MORVELIN_TESTS_SUPPORT_TEMPORARY_TREE_H

#include <stdint.h>
#include <sys/stat.h>

#include <string>
#include <vector>

class TemporaryTree {
 public:
  // With `own_filesystem`, the tree is the root of a tmpfs of its own, of a
  // fixed size, so that its free space is known exactly; that needs root,
  // and the mount stays in this process's own mount namespace.
  explicit TemporaryTree(bool own_filesystem = false);
  ~TemporaryTree();
  TemporaryTree(const TemporaryTree&) = delete;
  TemporaryTree& operator=(const TemporaryTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  TemporaryTree& directory(const std::string& relative);
  // A sparse file of `size` bytes, as truncate makes it.
  TemporaryTree& file(const std::string& relative, uint64_t size);
  // `count` bytes written at `offset` of `relative`, made if need be: data
  // where a file of `file` has a hole.
  TemporaryTree& written(const std::string& relative, off_t offset, size_t count);
  // Folders of 255-byte names 15 deep (3,842 bytes below a drive's root,
  // which it returns), and below them `past` of 249 bytes, whose path leaves
  // no room for "/*.*" within 4,096 bytes; made relative to each other,
  // since the whole path is longer than PATH_MAX.
  std::string folder_past_path_limit(const std::string& past = std::string(249, 'z'));
  TemporaryTree& symbolic_link(const std::string& relative, const std::string& target);
  TemporaryTree& hard_link(const std::string& relative, const std::string& existing);
  TemporaryTree& permissions(const std::string& relative, mode_t mode);
  // Mounts a tmpfs of its own at `relative` (or a filesystem of another
  // `type` that needs no device, such as ramfs), or binds `existing` there.
  TemporaryTree& mount_filesystem(const std::string& relative, const std::string& type = "tmpfs");
  TemporaryTree& bind(const std::string& relative, const std::string& existing);

  static bool can_own_filesystem();
  static const uint64_t FILESYSTEM_SIZE = 64u << 20;

 private:
  std::string root_;
  std::vector<std::string> mounts_;
};

#endif
