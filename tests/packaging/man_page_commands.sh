#!/usr/bin/env bash
# The manual page fendra-cli(1) names the same commands as `fendra-cli --help` (and each group's
# --help: json, ini) and as docs/cli.md, so a command added to the program is added to both.
#   tests/packaging/man_page_commands.sh FENDRA_CLI MAN_PAGE CLI_MD
set -euo pipefail
cli="$1" page="$2" doc="$3"

# The leading lower-case words of a usage: "json get FILE [PATH]" -> "json get".
command_words() { awk '{ s = ""; for (i = 1; i <= NF && $i ~ /^[a-z][a-z0-9-]*$/; i++) s = s (s ? " " : "") $i; if (s) print s }'; }
subcommands() { "$cli" "$@" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }'; }

from_help=$(for command in $(subcommands); do
  group=$(subcommands "$command")
  if [ -n "$group" ]; then printf "$command %s\n" $group; else echo "$command"; fi
done | sort -u)

# The tags of the paragraphs in the page's "... COMMANDS" sections, without roff's markup.
from_page=$(awk '/^\.SH / { on = /COMMANDS/; next } on && tag { print; tag = 0 } on && /^\.TP/ { tag = 1 }' "$page" |
  sed -E 's/^\.(B|BI|BR|I|IR|RB)( |$)//; s/\\f[BIRP]//g; s/\\-/-/g; s/"//g' | command_words | sort -u)

# docs/cli.md: the first cell of its "command" tables, and the usages `fendra-cli json get FILE`.
from_doc=$( { awk -F'|' '/^\| command \|/ { on = 1; next } on && !/^\|/ { on = 0 } on && $2 ~ /`/ { print $2 }' "$doc" |
                sed -E 's/^ *`//; s/`.*//'
              grep -oE '`fendra-cli [a-z][^`]*`' "$doc" | sed -E 's/^`fendra-cli //; s/`$//'; } |
  command_words | sort -u)

status=0
compare() {  # compare NAME LIST
  if [ "$2" != "$from_help" ]; then
    echo "the commands of $1 differ from fendra-cli --help (< --help, > $1):"
    diff <(echo "$from_help") <(echo "$2") || true
    status=1
  fi
}
[ -n "$from_help" ] || { echo "fendra-cli --help lists no command"; exit 1; }
compare "$page" "$from_page"
compare "$doc" "$from_doc"
[ "$status" -eq 0 ] && echo "$(wc -l <<<"$from_help") commands in --help, the manual page and $doc"
exit "$status"
