#!/usr/bin/env bash
# The layering rules a machine can check; exits 1 on any finding.
#  - Code without widgets (every service/ folder, src/core, src/schema,
#    src/printing) includes no QtWidgets header and no header of the touch
#    toolkit (src/ui).
#  - Screen code (the subsystems' folders outside service/, their panels, the
#    toolkit src/ui) holds no SQL text: the statements live in services.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

findings=0
report() { echo "$1"; findings=$((findings + 1)); }

# Widget-free code.
widgets='#[[:space:]]*include[[:space:]]*[<"](QtWidgets/|ui/|Q(Widget|Application|Dialog|Label|PushButton|AbstractButton|LineEdit|TextEdit|PlainTextEdit|MessageBox|ListWidget|TableWidget|TreeWidget|ComboBox|CheckBox|RadioButton|GroupBox|Layout|BoxLayout|VBoxLayout|HBoxLayout|GridLayout|FormLayout|StackedWidget|ScrollArea|Frame|MainWindow|ProgressBar|SpinBox|ToolButton|SplashScreen|Style|StyleOption|Menu|MenuBar|StatusBar|Splitter|TabWidget|InputDialog|FileDialog|Shortcut|SizePolicy|AbstractItemView|ListView|TableView|HeaderView|Slider|ScrollBar|Calendar|DateTimeEdit|Gesture|GraphicsView|Action)>?)'
while IFS= read -r f; do
  while IFS= read -r hit; do
    report "widget header in widget-free code: $f:$hit"
  done < <(grep -nE "$widgets" "$f")
done < <(git ls-files -- 'src/*/service/*' 'src/core/*' 'src/schema/*' 'src/printing/*' | grep -E '\.(cpp|h)$')

# SQL in screens: statements in string literals (also when split over
# several literals, "UPDATE " + table + " SET ").
sql='"(SELECT [^"]*FROM|SELECT (\*|DISTINCT|COUNT|MAX|MIN|SUM)|SELECT [A-Za-z_.]+ *(,|AS )|INSERT INTO|UPDATE [A-Za-z_."]+ SET|UPDATE "|DELETE FROM)'
while IFS= read -r f; do
  while IFS= read -r hit; do
    report "SQL in screen code: $f:$hit"
  done < <(grep -nE "$sql" "$f" | grep -vE '^[0-9]+:[[:space:]]*//')
done < <(git ls-files -- 'src/*' | grep -E '\.(cpp|h)$' |
         grep -vE '^src/(core|schema|printing)/|/service/')

if [ "$findings" -gt 0 ]; then
  echo "check-layers: $findings finding(s)" >&2
  exit 1
fi
echo "check-layers: no widget header in widget-free code, no SQL in screens"
