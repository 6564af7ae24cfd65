"""Checks that a man page names exactly the options its program's --help names:
python3 man_options.py PAGE PROGRAM
An option is a word "-h" or "--name" in the help text, "\\-h" or "\\-\\-name" in the page's
source, where groff needs its minus signs escaped."""
import re
import subprocess
import sys

page_path, program = sys.argv[1], sys.argv[2]
helped = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
with open(page_path, encoding="utf-8") as page:
    source = page.read()

in_help = set(re.findall(r"(?<![\w-])(-h|--[a-z][a-z0-9-]*)", helped))
in_page = {name.replace("\\-", "-")
           for name in re.findall(r"(?<![\w\\-])(\\-h\b|\\-\\-[a-z][a-z0-9\\-]*)", source)}
in_page = {name.rstrip("-") for name in in_page}
problems = []
if in_help - in_page:
    problems.append(f"not in {page_path}: {' '.join(sorted(in_help - in_page))}")
if in_page - in_help:
    problems.append(f"not in {program} --help: {' '.join(sorted(in_page - in_help))}")
if problems:
    sys.exit("; ".join(problems))
