#!/usr/bin/env python3
"""The rule of check_owner_after_await.py on its samples: it reports every
line of owner_after_await/bad.cpp that ends in "// flagged" (or the line
above one that says "// flagged above") and nothing else, and nothing in
owner_after_await/good.cpp."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_owner_after_await as rule  # noqa: E402

SAMPLES = os.path.join(HERE, "owner_after_await")


def expected_lines(path):
    lines = set()
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, start=1):
            if "// flagged above" in text:
                lines.add(number - 1)
            elif "// flagged" in text:
                lines.add(number)
    return lines


class OwnerAfterAwaitRule(unittest.TestCase):
    def setUp(self):
        self.findings = rule.check([SAMPLES])

    def reported(self, name):
        return {line for path, line, _ in self.findings if os.path.basename(path) == name}

    def test_flags_every_bad_sample_and_nothing_else(self):
        expected = expected_lines(os.path.join(SAMPLES, "bad.cpp"))
        self.assertGreater(len(expected), 20)
        self.assertEqual(self.reported("bad.cpp"), expected)

    def test_passes_the_good_samples(self):
        self.assertEqual(self.reported("good.cpp"), set(), "\n".join(
            f"{line}: {text}" for path, line, text in self.findings if path.endswith("good.cpp")))


if __name__ == "__main__":
    unittest.main()
