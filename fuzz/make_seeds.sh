#!/usr/bin/env bash
# Writes the seed corpus of one fuzz target into OUT (emptied first), from
# the worlds of the repository: the scenario worlds (tests/scenarios), the
# demo world (worlds/demo) and the example of docs/world-format.md.
#   fuzz/make_seeds.sh TARGET OUT BIN
# BIN is the folder of the fuzz build's programs: the world tool, which
# builds the worlds the play targets start from, and save_set_seeds, which
# plays the save-set target's world and keeps the positions it saves. The
# seeds are made afresh at every run from what the repository holds, so
# that they follow the format as it changes.
set -euo pipefail
target="$1"
out="$2"
bin="$3"
world_tool="$bin/vartomel-world"
root="$(cd "$(dirname "$0")/.." && pwd)"
rm -rf "$out"
mkdir -p "$out"

# The world.yaml of every source: the scenarios, the demo, the documented example.
world_sources() {
    local yaml
    for yaml in "$root"/tests/scenarios/*/world/world.yaml; do
        echo "scenario-$(basename "$(dirname "$(dirname "$yaml")")")" "$yaml"
    done
    echo "demo $root/worlds/demo/world.yaml"
}

# The block that follows the heading "### `NAME`" in the format's document.
documented_file() {
    awk -v heading="### \`$1\`" '$0 == heading { found = 1; next }
         found && /^```/ && !inside { inside = 1; next }
         inside && /^```/ { exit }
         inside { print }' "$root/docs/world-format.md"
}

case "$target" in
    world_source)
        # world.yaml alone, and with help.txt and logo.txt after zero bytes.
        while read -r name yaml; do cp "$yaml" "$out/$name.yaml"; done < <(world_sources)
        documented_file world.yaml >"$out/documented-example.yaml"
        {
            cat "$root/worlds/demo/world.yaml"
            printf '\0'
            cat "$root/worlds/demo/help.txt"
            printf '\0'
            cat "$root/worlds/demo/logo.txt"
        } >"$out/demo-with-help-and-logo"
        {
            documented_file world.yaml
            printf '\0'
            documented_file help.txt
            printf '\0'
            documented_file logo.txt
        } >"$out/documented-example-with-help-and-logo"
        ;;
    key_script)
        for keys in "$root"/tests/scenarios/*/keys.txt; do
            cp "$keys" "$out/scenario-$(basename "$(dirname "$keys")").txt"
        done
        cp "$root/worlds/demo/walkthrough.txt" "$out/demo-walkthrough.txt"
        # Every key name, blanks and comments where they may stand, a CR LF end.
        printf '%s\n' '# every key' '<Enter> <Esc> <Backspace> <Tab> <Up> <Down> <Left> <Right>' \
            '  <Home> <End> <PgUp> <PgDn> <Ins> <Del>' '<F1> <F2> <F3> <F4> <F5><F6><F7><F8><F9><F10>' \
            '   pro žabu  ' '' "seb lampa\r" >"$out/every-key.txt"
        ;;
    world_play | world_play_keys | world_files)
        # Each world built with the world tool and unpacked, its thirteen
        # plain files behind their lengths (see world_play.hpp) and, for the
        # target that reads one, the world's key script after them. The
        # full-lists world holds 2.8 MB of plain files, nearly all of them
        # the empty text records of its hundred items: an input that long
        # makes every run slow, so its text files are cut to the records of
        # its first ten items (a text of a later one is a read error).
        scratch="$(mktemp -d)"
        trap 'rm -rf "$scratch"' EXIT
        world_set=(lokace.dta geroj.dta pred.dta pouzij.dta proz.dta seber.dta deads.dta zvlpro.dta
                   zvlpou.dta hlemzy.dta deaditem.dta other.dta nogou.dta)
        # The bytes of ten items' records in each text file of the items.
        declare -A ten_items=([pouzij.dta]=100000 [proz.dta]=20000 [seber.dta]=20000
                              [zvlpro.dta]=60000 [zvlpou.dta]=20000 [deaditem.dta]=60000)
        le32() {
            printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
                $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
        }
        seed() {  # name source-folder key-script [cut]
            local built="$scratch/$1" file header=""
            # Unchecked: some scenarios hold worlds check refuses, on purpose.
            "$world_tool" build "$2" -o "$built" --unchecked >/dev/null 2>&1
            "$world_tool" unpack "$built" >/dev/null
            if [ "${4:-}" = cut ]; then
                for file in "${!ten_items[@]}"; do truncate -s "${ten_items[$file]}" "$built/$file"; done
            fi
            for file in "${world_set[@]}"; do header+="$(le32 "$(stat -c %s "$built/$file")")"; done
            {
                printf '%b' "$header"
                for file in "${world_set[@]}"; do cat "$built/$file"; done
                [ "$target" = world_play_keys ] && cat "$3"
                true
            } >"$out/$1"
        }
        for folder in "$root"/tests/scenarios/*/; do
            name="$(basename "$folder")"
            cut=""
            [ "$name" = full-lists ] && cut=cut
            seed "scenario-$name" "$folder/world" "$folder/keys.txt" $cut
        done
        seed demo "$root/worlds/demo" "$root/worlds/demo/walkthrough.txt"
        ;;
    save_set)
        # Saved positions of the target's world, the demo, each in both forms
        # of the input (see save_set.hpp): its walkthrough played up to each
        # of its commands and saved there (the last command walks out of the
        # world), and the save the save-and-load scenario's keys make; and
        # the empty input, a game without a saved position.
        scratch="$(mktemp -d)"
        trap 'rm -rf "$scratch"' EXIT
        : >"$out/no-saved-position"
        mapfile -t commands < <(grep -Ev '^[[:space:]]*(#|$)' "$root/worlds/demo/walkthrough.txt")
        for ((k = 0; k < ${#commands[@]}; k++)); do
            { printf '%s\n' "${commands[@]:0:k}"; echo save; } >"$scratch/keys.txt"
            "$bin/save_set_seeds" "$scratch/keys.txt" "$out/demo-saved-after-$k-commands"
        done
        "$bin/save_set_seeds" "$root/tests/scenarios/save-and-load/keys.txt" "$out/save-and-load-keys"
        ;;
    *)
        echo "make_seeds.sh: no seeds for $target" >&2
        exit 2
        ;;
esac
