#!/usr/bin/env python3
"""Holds the floors at build time: each folder of src/ includes only its own headers and those
of the folders its library links (directly or through them), as its CMakeLists.txt declares
them; and the toolkits' and the system's own headers appear only in the backend that stands
on them. A wrong arrow fails here even where the one include root would let it build.

The arrows are the target_link_libraries lists of src/<folder>/CMakeLists.txt, plain data:
to add a floor or an arrow, link the library. Usage: check_includes.py [SRC]
"""
import pathlib
import re
import sys

# System headers that belong to one backend: the pattern of the include, and the folders that
# may include it.
BACKEND_HEADERS = [
    (r"Q[A-Za-z]*$|Qt[A-Za-z]*/", ["platform/qt"]),
    (r"X11/|SDL2?/|SDL\.h$", ["platform/qt"]),
    (r"windows\.h$|mmsystem\.h$|shellapi\.h$|commdlg\.h$|wincodec\.h$|xmllite\.h$|shlwapi\.h$",
     ["platform/win32"]),
    (r"pugixml", ["platform/posix"]),
    (r"nlohmann/", ["platform/wayland"]),
    (r"zlib\.h$", ["platform/gzip"]),
]

LINKS = re.compile(r"target_link_libraries\(\s*(sorami_\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def library_of(folder):
    return "sorami_" + folder.replace("/", "_")


def read_links(src):
    """The folders each folder's library links, directly."""
    folders = {p.parent.relative_to(src).as_posix() for p in src.glob("*/**/CMakeLists.txt")}
    by_library = {library_of(f): f for f in folders}
    links = {f: set() for f in folders}
    for folder in folders:
        text = (src / folder / "CMakeLists.txt").read_text()
        for target, body in LINKS.findall(text):
            if by_library.get(target) != folder:
                continue
            links[folder] |= {by_library[name] for name in re.findall(r"sorami_\w+", body)
                              if name in by_library}
    return links


def reachable(links, folder):
    seen, todo = {folder}, [folder]
    while todo:
        for below in links.get(todo.pop(), ()):
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    links = read_links(src)
    folders = sorted(links, key=len, reverse=True)
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == src:
            continue  # the composition root at src/ may join everything
        folder = path.parent.relative_to(src).as_posix()
        allowed = reachable(links, folder)
        for kind, name in INCLUDE.findall(path.read_text(errors="replace")):
            where = path.relative_to(src).as_posix()
            if kind == '"':
                owner = next((f for f in folders if name.startswith(f + "/")
                              and "/" not in name[len(f) + 1:]), None)
                if owner is not None and owner not in allowed:
                    faults.append(f"{where}: includes {name}, but {folder}/ does not link "
                                  f"{library_of(owner)}")
                continue
            for pattern, owners in BACKEND_HEADERS:
                if re.match(pattern, name) and not any(
                        folder == o or folder.startswith(o + "/") for o in owners):
                    faults.append(f"{where}: includes <{name}>, which only "
                                  f"{' or '.join(o + '/' for o in owners)} may")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) against the floors.", file=sys.stderr)
        return 1
    print(f"Includes keep to the floors ({len(links)} folders).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
