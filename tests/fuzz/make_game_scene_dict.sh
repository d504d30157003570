#!/bin/sh
# Writes tests/fuzz/game_scene.dict, the fuzzer's dictionary of the scene
# loader's keys, the behaviour type names the game registers and the field
# names their DeclareFields read. Run from the repository's top folder after
# adding a type or a field.
set -eu
out=tests/fuzz/game_scene.dict
{
  echo "# Scene keys, behaviour types and field names (tests/fuzz/make_game_scene_dict.sh)."
  for key in objects templates name active tag layer position rotation scale keepAcrossLoads behaviours children type enabled; do
    echo "\"\\\"$key\\\"\""
  done
  grep -rhoE 'ENGINE_BEHAVIOUR\([A-Za-z_0-9]+\)' src | sed -E 's/ENGINE_BEHAVIOUR\((.*)\)/\1/'
  grep -rhoE '(Field|EnterList|EnterRecord|ResourcePath)\("[A-Za-z_0-9]+"' src | sed -E 's/.*\("(.*)"/\1/'
} | awk 'NR == 1 || /^"/ { print; next } { printf "\"\\\"%s\\\"\"\n", $0 }' | awk '!seen[$0]++' > "$out"
echo "wrote $out ($(grep -c . "$out") lines)"
