#!/usr/bin/env python3
"""Fails when an #include of src/ breaks the layering of docs/architecture.md.

Rules:
  direction  a quoted include of a folder the including folder may not include
  folder     a quoted include (or a source file) of a folder the table does not name
  qt         a Qt header (<Q...>) outside the Qt folders
  system     a header in <...> that is neither C++ standard library, pugixml nor Qt,
             outside the platform adapters
  unused     a direction the table allows that no include takes: the table is the includes that
             exist, so a new direction is a visible decision

Usage: check_includes.py [--doc docs/architecture.md] [--src src]
Exit status 0 when every include keeps the rules, 1 when one breaks them, 2 on a table it cannot read.
"""
import argparse
import fnmatch
import os
import re
import sys

QT_FOLDERS = {"ui", "qt_platform", "cli"}
# Paths relative to src/ where OS headers belong.
ADAPTER_PATTERNS = ["qt_platform/*", "platform/posix_*.cpp", "platform/posix_*.h"]

# (path relative to src/, rule) pairs a rule lets pass; none today.
KNOWN_EXCEPTIONS = []

CXX_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem flat_map flat_set format
forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional
ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf string string_view
strstream syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
""".split())
PUGIXML_HEADERS = {"pugixml.hpp", "pugiconfig.hpp"}
# Other libraries, each only in the folders that use it: the core stays free of them.
LIBRARY_HEADERS = {"nlohmann/json.hpp": {"cli"}, "xlsxwriter.h": {"export"}, "zip.h": {"export"}, "unzip.h": {"export"},
                   "emmintrin.h": {"files"}}

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TABLE_HEADER_RE = re.compile(r"^\|\s*folder\s*\|\s*may include\s*\|\s*$", re.IGNORECASE)


class TableError(Exception):
    pass


def read_table(doc_path):
    with open(doc_path, encoding="utf-8") as f:
        return read_table_text(f.read(), doc_path)


def read_table_text(text, doc_path="<text>"):
    """The 'folder | may include' table: {folder: set of folders it may include, itself included}."""
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if TABLE_HEADER_RE.match(line.strip())), None)
    if start is None:
        raise TableError(f"{doc_path}: no '| folder | may include |' table")
    table = {}
    for number, line in enumerate(lines[start + 2:], start + 3):
        line = line.strip()
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) != 2:
            raise TableError(f"{doc_path}:{number}: a row needs two cells")
        folder = cells[0].strip("`")
        if not folder or folder in table:
            raise TableError(f"{doc_path}:{number}: empty or repeated folder '{folder}'")
        allowed = {n.strip().strip("`") for n in cells[1].split(",")}
        table[folder] = {n for n in allowed if n and n not in ("-", "—", "(nothing)")} | {folder}
    if not table:
        raise TableError(f"{doc_path}: the table has no rows")
    for folder, allowed in table.items():
        unknown = sorted(allowed - table.keys())
        if unknown:
            raise TableError(f"{doc_path}: '{folder}' may include {', '.join(unknown)}, not in the table")
    # No two folders may reach each other, directly or through others.
    for folder in table:
        reach, todo = set(), [d for d in table[folder] if d != folder]
        while todo:
            d = todo.pop()
            if d not in reach:
                reach.add(d)
                todo.extend(table[d] - {d})
        if folder in reach:
            raise TableError(f"{doc_path}: '{folder}' reaches itself through the table (a cycle)")
    return table


def source_files(src_root):
    for dirpath, dirnames, filenames in os.walk(src_root):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.join(dirpath, name)


def folder_of(rel_path):
    parts = rel_path.replace(os.sep, "/").split("/")
    return parts[0] if len(parts) > 1 else ""


def resolve_quoted(src_root, including_file, target):
    """The include's path relative to src/ as the compiler finds it: beside the file first, then from src/.
    A file that exists nowhere (yet) is taken from src/ unless its path starts with "." ."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    from_root = os.path.normpath(os.path.join(src_root, target))
    if os.path.exists(beside) or (not os.path.exists(from_root) and target.startswith(".")):
        found = beside
    else:
        found = from_root
    return os.path.relpath(found, src_root).replace(os.sep, "/")


def is_qt(header):
    # Q3DBars and the other Data Visualization classes start with a digit after the Q.
    return re.match(r"Q[A-Za-z0-9]", header) is not None


def is_adapter(rel_path):
    return any(fnmatch.fnmatchcase(rel_path, p) for p in ADAPTER_PATTERNS)


def check(doc_path, src_root):
    """(problems, unused exceptions); a problem is (file:line, rule, message)."""
    table = read_table(doc_path)
    src_root = os.path.abspath(src_root)
    problems = []
    used = set()
    taken = {folder: set() for folder in table}

    def report(where, rel, rule, message):
        if (rel, rule) in KNOWN_EXCEPTIONS:
            used.add((rel, rule))
        else:
            problems.append((where, rule, message))

    for path in source_files(src_root):
        rel = os.path.relpath(path, src_root).replace(os.sep, "/")
        folder = folder_of(rel)
        if folder not in table:
            report(f"src/{rel}", rel, "folder", f"source file in folder '{folder or '.'}', which the table does not name")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                where = f"src/{rel}:{number}"
                kind, target = m.group(1), m.group(2).strip()
                if kind == '"':
                    target_rel = resolve_quoted(src_root, path, target)
                    target_folder = folder_of(target_rel)
                    if target_rel.startswith("../") or not target_folder:
                        report(where, rel, "folder", f'"{target}": resolves to {target_rel}, outside every folder of src/')
                    elif target_folder not in table:
                        report(where, rel, "folder", f'"{target}": folder \'{target_folder}\' is not in the table')
                    elif target_folder not in table[folder]:
                        report(where, rel, "direction",
                               f'"{target}": {folder}/ may not include {target_folder}/ '
                               f"(may include: {', '.join(sorted(table[folder] - {folder})) or 'nothing'})")
                    else:
                        taken[folder].add(target_folder)
                elif is_qt(target):
                    if folder not in QT_FOLDERS:
                        report(where, rel, "qt",
                               f"<{target}>: Qt headers only in {', '.join(sorted(QT_FOLDERS))}")
                elif target in LIBRARY_HEADERS and rel.split("/")[0] in LIBRARY_HEADERS[target]:
                    pass
                elif target not in CXX_HEADERS and target not in PUGIXML_HEADERS:
                    if not is_adapter(rel):
                        report(where, rel, "system",
                               f"<{target}>: not a C++ standard header; OS headers only in the platform adapters "
                               f"({', '.join(ADAPTER_PATTERNS)})")
    for folder, allowed in table.items():
        for idle in sorted(allowed - taken[folder] - {folder}):
            problems.append((doc_path, "unused", f"{folder}/ may include {idle}/, but no file of src/{folder}/ does"))
    unused = [e for e in KNOWN_EXCEPTIONS if e not in used]
    return problems, unused


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--doc", default=os.path.join(repo, "docs", "architecture.md"))
    parser.add_argument("--src", default=os.path.join(repo, "src"))
    args = parser.parse_args(argv)
    try:
        problems, unused = check(args.doc, args.src)
    except (TableError, OSError) as e:
        print(f"check_includes: {e}", file=sys.stderr)
        return 2
    for rel, rule in unused:
        print(f"note: known exception ({rel}, {rule}) is no longer needed; remove it", file=sys.stderr)
    for where, rule, message in problems:
        print(f"{where}: [{rule}] {message}")
    if problems:
        print(f"{len(problems)} include(s) break the layering of {args.doc}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
