#!/usr/bin/env python3
"""check_includes.py on small fixture trees: each rule is seen to fail, and to pass where it should."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "check_includes.py")
sys.path.insert(0, HERE)
import check_includes  # noqa: E402

TABLE = """\
# Fixture

| folder | may include |
|---|---|
| model | (nothing) |
| platform | model |
| tree | platform, model |
| files | tree |
| qt_platform | files |
| ui | qt_platform |

Text after the table.
"""

BASE_FILES = {
    "model/record.h": '#pragma once\n#include <string>\n#include <vector>\n#include <pugixml.hpp>\n#include <stdint.h>\n',
    "platform/clock.h": '#include "model/record.h"\n',
    "tree/tree.h": '#include "platform/clock.h"\n#include "tree_detail.h"\n',
    "tree/tree_detail.h": '#include "../model/record.h"\n',
    "files/io.cpp": '#include "tree/tree.h"\n#include <system_error>\n',
    "qt_platform/port.cpp": '#include <QSerialPort>\n#include <poll.h>\n#include "files/io.h"\n',
    "qt_platform/io.h": "",
    "platform/posix_file_system.cpp": '#include <fcntl.h>\n#include <unistd.h>\n#include "platform/clock.h"\n',
    "ui/window.cpp": '#include <QtWidgets/QMainWindow>\n#  include "qt_platform/io.h"\n// #include "nowhere/x.h"\n',
}


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, extra_files=None, table=TABLE, drop=()):
        with tempfile.TemporaryDirectory() as root:
            files = {k: v for k, v in BASE_FILES.items() if k not in drop}
            files.update(extra_files or {})
            for rel, text in files.items():
                path = os.path.join(root, "src", rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            doc = os.path.join(root, "architecture.md")
            with open(doc, "w", encoding="utf-8") as f:
                f.write(table)
            done = subprocess.run([sys.executable, SCRIPT, "--doc", doc, "--src", os.path.join(root, "src")],
                                  capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def assertFails(self, extra, where, rule):
        rc, out = self.run_check(extra)
        self.assertEqual(rc, 1, out)
        self.assertIn(f"{where}: [{rule}]", out)
        self.assertEqual(out.count("]"), 1, f"only the broken include is reported:\n{out}")

    def test_clean_tree_passes(self):
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)

    def test_each_rule_fails_with_file_line_and_rule(self):
        cases = [
            # include against the directions: up, sideways, and a bare name that is found beside nothing
            ({"model/up.h": '#include <string>\n#include "tree/tree.h"\n'}, "src/model/up.h:2", "direction"),
            ({"platform/side.h": '#include "tree/tree.h"\n'}, "src/platform/side.h:1", "direction"),
            ({"tree/up.cpp": '#include "../files/io.h"\n'}, "src/tree/up.cpp:1", "direction"),
            # a folder the table does not name: as an include, as a bare name, out of src/, as a source folder
            ({"files/s.cpp": '#include "settings/dialog.h"\n'}, "src/files/s.cpp:1", "folder"),
            ({"files/b.cpp": '#include "missing.h"\n'}, "src/files/b.cpp:1", "folder"),
            ({"files/o.cpp": '#include "../../meterlink/comm.h"\n'}, "src/files/o.cpp:1", "folder"),
            ({"settings/dialog.cpp": '#include "model/record.h"\n'}, "src/settings/dialog.cpp", "folder"),
            # Qt outside the Qt folders, also with a module path
            ({"tree/q.cpp": '#include <QString>\n'}, "src/tree/q.cpp:1", "qt"),
            ({"platform/q.h": '#include <QtCore/QObject>\n'}, "src/platform/q.h:1", "qt"),
            # OS headers outside the adapters: in core, in the windows, in a platform file that is no adapter
            ({"files/os.cpp": '#include <vector>\n#include <sys/stat.h>\n'}, "src/files/os.cpp:2", "system"),
            ({"ui/os.cpp": '#include <unistd.h>\n'}, "src/ui/os.cpp:1", "system"),
            ({"platform/file_system.cpp": '#include <fcntl.h>\n'}, "src/platform/file_system.cpp:1", "system"),
        ]
        for extra, where, rule in cases:
            with self.subTest(where=where):
                self.assertFails(extra, where, rule)

    def test_a_direction_no_include_takes_fails(self):
        rc, out = self.run_check(table=TABLE.replace("| files | tree |", "| files | tree, platform |"))
        self.assertEqual(rc, 1, out)
        self.assertIn("[unused] files/ may include platform/, but no file of src/files/ does", out)

    def test_every_break_is_listed(self):
        rc, out = self.run_check({"model/bad.h": '#include "ui/w.h"\n#include <QString>\n#include <dlfcn.h>\n'})
        self.assertEqual(rc, 1, out)
        for line, rule in ((1, "direction"), (2, "qt"), (3, "system")):
            self.assertIn(f"src/model/bad.h:{line}: [{rule}]", out)

    def test_unreadable_tables_stop_the_check(self):
        cases = {
            "no table": "# Nothing here\n",
            "cycle": TABLE.replace("| platform | model |", "| platform | model, files |"),
            "unknown folder": TABLE.replace("| tree | platform, model |", "| tree | platform, model, settings |"),
            "repeated row": TABLE.replace("| platform | model |", "| platform | model |\n| platform | model |"),
        }
        for name, table in cases.items():
            with self.subTest(name):
                rc, out = self.run_check(table=table)
                self.assertEqual(rc, 2, out)

    def test_known_exception_silences_only_its_rule(self):
        if not check_includes.KNOWN_EXCEPTIONS:
            self.skipTest("no known exceptions")
        rel, rule = check_includes.KNOWN_EXCEPTIONS[0]
        folder = rel.split("/")[0]
        table = TABLE if folder in check_includes.read_table_text(TABLE) else TABLE.replace(
            "\nText", f"| {folder} | model |\n\nText")
        offending = {"system": "#include <unistd.h>\n", "qt": "#include <QString>\n"}.get(rule, "")
        rc, out = self.run_check({rel: offending}, table=table)
        self.assertEqual(rc, 0, out)
        rc, out = self.run_check({rel: offending + '#include "ui/window.h"\n'}, table=table)
        self.assertEqual(rc, 1, out)
        self.assertIn(f"src/{rel}:{offending.count(chr(10)) + 1}: [direction]", out)


if __name__ == "__main__":
    unittest.main()
