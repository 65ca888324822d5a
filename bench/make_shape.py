#!/usr/bin/env python3
"""Builds one of the benchmark's trees of a set shape, of empty files:

  make_shape.py ROOT empty             one empty directory
  make_shape.py ROOT flat FILES        FILES files in one directory
  make_shape.py ROOT chain LEVELS      a chain of LEVELS directories named d
  make_shape.py ROOT bushy DIRS FILES  DIRS directories of FILES files each,
                                       100 to a parent, two levels deep

The chain is made one level at a time from the level above, so that its
paths may grow past what one system call takes."""

import os
import sys


def touch(directory_fd, name):
    os.close(os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=directory_fd))


def make(root, shape, counts):
    os.makedirs(root)
    top = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    if shape == "empty":
        pass
    elif shape == "flat":
        for number in range(counts[0]):
            touch(top, "f%07d" % number)
    elif shape == "chain":
        level = os.dup(top)
        for _ in range(counts[0]):
            os.mkdir("d", dir_fd=level)
            below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=level)
            os.close(level)
            level = below
        os.close(level)
    elif shape == "bushy":
        directories, files = counts
        for number in range(directories):
            group = "g%04d" % (number // 100)
            if number % 100 == 0:
                os.mkdir(group, dir_fd=top)
            path = os.path.join(group, "d%06d" % number)
            os.mkdir(path, dir_fd=top)
            directory = os.open(path, os.O_RDONLY | os.O_DIRECTORY, dir_fd=top)
            for file_number in range(files):
                touch(directory, "f%d" % file_number)
            os.close(directory)
    else:
        sys.exit("unknown shape " + shape)
    os.close(top)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    make(sys.argv[1], sys.argv[2], [int(count) for count in sys.argv[3:]])
