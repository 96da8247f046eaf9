#!/usr/bin/python3
"""Checks every #include of the program's sources against the link lines of the layers.

The build writes, for each layer (a library or a program), its folder, its source files, the
folders of the layers its link line reaches, and whether Qt is among them (cmake/layers.cmake).
A file belongs to the layer whose folder holds it most closely (canvas/pictures/decoders/dib.h
to the pictures in canvas/pictures, not to the canvas in canvas/); a program's sources belong
to the program. A file may include the headers of its own layer and of the layers its layer
links, and Qt headers only when its layer links Qt.

It also checks that the document of the layers (docs/layers.md) names every layer the build
has, in backquotes, so that a new layer cannot go undescribed.

Usage: check_layers.py LAYER_MAP SOURCE_DIR [LAYERS_DOCUMENT]. Prints every include that
breaks the rule and every layer the document leaves out, and exits 1 if there is any.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r'^Q[A-Za-z]*$|^Qt[A-Za-z]*/')


class Layer:
    def __init__(self, name, folder, qt):
        self.name = name
        self.folder = folder  # None for a program
        self.qt = qt
        self.sources = []
        self.may_include = set()


def read_layer_map(path):
    layers = []
    for line in open(path, encoding="utf-8"):
        kind, _, rest = line.rstrip("\n").partition(" ")
        if kind == "layer":
            name, folder, qt = rest.split(" ")
            layers.append(Layer(name, None if folder == "-" else folder, qt == "qt=1"))
        elif kind == "source":
            layers[-1].sources.append(rest)
        elif kind == "may-include":
            layers[-1].may_include.add(rest)
    return layers


def owning_folder(path, folders):
    """The layer folder that holds `path` most closely, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def files_of(layers, libraries, source_dir):
    """(file, layer) for every source of a program and every file in a library's folder."""
    for layer in layers:
        if layer.folder is None:
            for source in layer.sources:
                yield source, layer
    program_sources = {s for layer in layers if layer.folder is None for s in layer.sources}
    for folder, layer in libraries.items():
        for root, _, names in os.walk(os.path.join(source_dir, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(root, name), source_dir)
                if path in program_sources or owning_folder(path, libraries) != folder:
                    continue
                yield path, layer


def violations(path, layer, libraries, source_dir):
    for number, line in enumerate(open(os.path.join(source_dir, path), encoding="utf-8"), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, header = match.groups()
        where = f"{path}:{number}: {layer.name} "
        if bracket == "<":
            if QT_HEADER.match(header) and not layer.qt:
                yield where + f"includes the Qt header <{header}> but links no Qt"
            continue
        owner = owning_folder(header, libraries)
        if owner is None:
            yield where + f'includes "{header}", which belongs to no layer'
        elif owner not in layer.may_include:
            yield where + f'includes "{header}" of {libraries[owner].name}, which it does not link'


def undocumented(layers, document):
    text = open(document, encoding="utf-8").read()
    for layer in layers:
        if f"`{layer.name}`" not in text:
            yield f"{document}: names no layer `{layer.name}`, which the build has"


def main():
    layer_map, source_dir = sys.argv[1], sys.argv[2]
    layers = read_layer_map(layer_map)
    libraries = {layer.folder: layer for layer in layers if layer.folder is not None}
    found = []
    checked = 0
    for path, layer in files_of(layers, libraries, source_dir):
        checked += 1
        found.extend(violations(path, layer, libraries, source_dir))
    if len(sys.argv) > 3:
        found.extend(undocumented(layers, sys.argv[3]))
    for problem in found:
        print(problem)
    if checked == 0:
        print("no source files found: is the layer map right?")
        return 1
    print(f"{checked} files of {len(layers)} layers checked, {len(found)} includes out of place")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
