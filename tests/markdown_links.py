#!/usr/bin/env python3
"""Checks that every link between the project's Markdown files resolves.

    python3 tests/markdown_links.py [ROOT]

Each relative link of every tracked *.md file (README.md, docs/, web/...)
must name a file or folder that exists, and a link with a #fragment must
name a heading of its target file, as GitHub makes their anchors. Links to
web addresses are not followed. Prints each broken link and exits 1 if
there is one.
"""
import re
import subprocess
import sys
from pathlib import Path

# [text](target) and ![alt](target); a target may have a "title".
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def markdown_files(root):
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "*.md", "**/*.md"],
                                capture_output=True, text=True, check=True).stdout.split()
        files = [root / name for name in listed]
    except (OSError, subprocess.CalledProcessError):
        files = []
    if not files:  # not a git checkout: every Markdown file outside builds
        files = [p for p in root.rglob("*.md")
                 if not any(part.startswith(("build", "node_modules", ".")) for part in
                            p.relative_to(root).parts)]
    return sorted(set(files))


def prose_lines(path):
    """The file's lines outside fenced code blocks."""
    inside_fence = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            inside_fence = not inside_fence
            continue
        if not inside_fence:
            yield line


def anchor(heading):
    """GitHub's anchor for a heading: lower case, punctuation dropped,
    blanks made hyphens."""
    text = re.sub(r"`([^`]*)`", r"\1", heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    found = set()
    for line in prose_lines(path):
        match = HEADING.match(line)
        if not match:
            continue
        base = anchor(match.group(1))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def broken_links(path, root):
    for line in prose_lines(path):
        for target in LINK.findall(line):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # a web address, mail...
            name, _, fragment = target.partition("#")
            resolved = (path.parent / name).resolve() if name else path
            if not resolved.exists():
                yield f"{path.relative_to(root)}: {target}: no such file"
            elif fragment and resolved.suffix == ".md" and fragment not in anchors(resolved):
                yield f"{path.relative_to(root)}: {target}: no such heading"


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent).resolve()
    files = markdown_files(root)
    broken = [problem for path in files for problem in broken_links(path, root)]
    for problem in broken:
        print(problem)
    print(f"{len(files)} Markdown files, {len(broken)} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
