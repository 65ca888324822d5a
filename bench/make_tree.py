#!/usr/bin/env python3
"""Builds a seeded synthetic tree for the benchmark: FILES sparse files in
DIRECTORIES directories up to DEPTH levels deep, sizes log-uniform from 1 byte
to 1 MiB, made with truncate so the tree takes almost no disk space."""

import math
import os
import random
import sys


def make_tree(root, files, directories, depth, seed):
    chooser = random.Random(seed)
    os.makedirs(root, exist_ok=True)
    paths = [(root, 0)]
    for number in range(directories):
        # A parent of fewer than `depth` levels, chosen at random.
        parent, level = chooser.choice([entry for entry in paths[-200:] if entry[1] < depth] or paths[:1])
        path = os.path.join(parent, "d%05d" % number)
        os.mkdir(path)
        paths.append((path, level + 1))
    for number in range(files):
        directory = paths[chooser.randrange(len(paths))][0]
        size = int(math.exp(chooser.uniform(0, math.log(1 << 20))))
        with open(os.path.join(directory, "f%07d" % number), "wb") as handle:
            handle.truncate(size)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: make_tree.py ROOT FILES DIRECTORIES DEPTH SEED")
    root, files, directories, depth, seed = sys.argv[1], *map(int, sys.argv[2:])
    make_tree(root, files, directories, depth, seed)
