#!/usr/bin/env python3
"""The rule of check_keys_as_data.py on its samples: it reports every line of
keys_as_data/bad.cpp that ends in "// flagged" and nothing in the other
samples (keys_as_data/good.cpp, and the kit view sample_box.* whose field
`caption` is shown as data)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_keys_as_data as rule  # noqa: E402

SAMPLES = os.path.join(HERE, "keys_as_data")


class KeysAsDataRule(unittest.TestCase):
    def setUp(self):
        self.findings = rule.check([SAMPLES])

    def reported(self, name):
        return {line for path, line, _ in self.findings if os.path.basename(path) == name}

    def test_flags_every_bad_sample_and_nothing_else(self):
        with open(os.path.join(SAMPLES, "bad.cpp"), encoding="utf-8") as f:
            expected = {n for n, text in enumerate(f, start=1) if text.rstrip().endswith("// flagged")}
        self.assertEqual(self.reported("bad.cpp"), expected, self.findings)

    def test_passes_the_good_samples(self):
        for name in ("good.cpp", "sample_box.cpp", "sample_box.h"):
            self.assertEqual(self.reported(name), set(), self.findings)


if __name__ == "__main__":
    unittest.main()
