#!/usr/bin/env bash
# Fails when C++ code under src/ apps/ tests/ bench/ resources/ is not laid out as
# .clang-format says.
#
#   scripts/check-format.sh                  every file
#   scripts/check-format.sh --changed-only [BASE]
#                                            only the lines changed since BASE (default:
#                                            the merge base with main; nothing when HEAD
#                                            is main itself), committed or not
#   scripts/check-format.sh --fix            lay every file out in place
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/deps.sh)" >&2; exit 2; }

dirs=(src apps tests bench resources)
files() { git ls-files -- "${dirs[@]}" | grep -E '\.(cpp|h)$'; }

case "${1:-}" in
  --fix)
    files | xargs clang-format -i
    ;;
  --changed-only)
    base="${2:-}"
    if [ -z "$base" ]; then
      if git rev-parse -q --verify main >/dev/null; then base="$(git merge-base HEAD main)"; else base=HEAD; fi
    fi
    out="$(git clang-format --diff --extensions cpp,h "$base" -- "${dirs[@]}" 2>&1 || true)"
    case "$out" in
      ""|"no modified files to format"|"clang-format did not modify any files")
        echo "check-format: the lines changed since $(git rev-parse --short "$base") are formatted"
        ;;
      *)
        printf '%s\n' "$out"
        echo "check-format: the lines above are not formatted (scripts/check-format.sh --changed-only shows them; git clang-format $base fixes them)" >&2
        exit 1
        ;;
    esac
    ;;
  "")
    if ! files | xargs clang-format --dry-run --Werror 2>/tmp/check-format.$$; then
      grep -E '^[^ ].*: error:' /tmp/check-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
      echo "check-format: $(grep -c ': error:' /tmp/check-format.$$) lines are not formatted (scripts/check-format.sh --fix)" >&2
      rm -f /tmp/check-format.$$
      exit 1
    fi
    rm -f /tmp/check-format.$$
    echo "check-format: every file is formatted"
    ;;
  *)
    echo "usage: check-format.sh [--changed-only [BASE] | --fix]" >&2
    exit 2
    ;;
esac
