#!/usr/bin/env python3
"""Checks that no source of game/ includes a header of a floor above its own.

    tools/floors.py [--all]

The floors of game/, lowest first; a file may include its own floor and the floors below it:

    core        app/player, app/sound, app/input, app/ads, app/levels
    simulation  world, entities, controllers, effects, catalogue
    play        play
    front       screens, scores
    startup     startup

Prints how many includes each folder makes of each other folder, then every include that reaches
up (the first 40 without --all), and exits with 1 when there is one. A folder of game/ that the
table does not place fails the check as well: a new folder is given its floor here first.
"""
import collections
import os
import re
import sys

FLOORS = [
    ('core', ['app/player', 'app/sound', 'app/input', 'app/ads', 'app/levels']),
    ('simulation', ['world', 'entities', 'controllers', 'effects', 'catalogue']),
    ('play', ['play']),
    ('front', ['screens', 'scores']),
    ('startup', ['startup']),
]
FLOOR_OF = {folder: level for level, (_, folders) in enumerate(FLOORS) for folder in folders}
INCLUDE = re.compile(r'\s*#\s*include\s+"(game/[^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
SHOWN_WITHOUT_ALL = 40


def folder_of(path):
    """The folder of game/ a path lies in ('app/sound', 'world'); None for a file of game/ itself."""
    parts = path.split('/')
    if len(parts) < 3 or parts[0] != 'game':
        return None
    if parts[1] == 'app' and len(parts) > 3:
        return 'app/' + parts[2]
    return parts[1]


def sources():
    for root, _, files in os.walk('game'):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(root, name)


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    counts = collections.Counter()
    reaching_up = []
    unplaced = set()
    for path in sources():
        source = folder_of(path)
        if source is None:
            continue
        if source not in FLOOR_OF:
            unplaced.add(source)
            continue
        with open(path, errors='replace') as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                target = folder_of(match.group(1)) if match else None
                if target is None or target == source:
                    continue
                counts[(source, target)] += 1
                if target not in FLOOR_OF:
                    unplaced.add(target)
                elif FLOOR_OF[target] > FLOOR_OF[source]:
                    reaching_up.append('%s:%d: %s -> %s: %s' % (path, number, FLOORS[FLOOR_OF[source]][0],
                                                                FLOORS[FLOOR_OF[target]][0], match.group(1)))

    placed = lambda folder: (FLOOR_OF.get(folder, len(FLOORS)), folder)
    folders = sorted({a for a, _ in counts} | {b for _, b in counts}, key=placed)
    print('includes between the folders of game/ (each row includes the folders named), lowest floor first:')
    for source in folders:
        floor = FLOORS[FLOOR_OF[source]][0] if source in FLOOR_OF else '?'
        row = ', '.join('%s %d' % (target, counts[(source, target)]) for target in folders if counts[(source, target)])
        print('  [%s] %s: %s' % (floor, source, row or '-'))
    for folder in sorted(unplaced):
        print('game/%s has no floor: give it one in tools/floors.py' % folder)
    print('%d includes reach a floor above their own' % len(reaching_up))
    shown = reaching_up if '--all' in sys.argv[1:] else reaching_up[:SHOWN_WITHOUT_ALL]
    for line in shown:
        print('  ' + line)
    return 1 if reaching_up or unplaced else 0


if __name__ == '__main__':
    sys.exit(main())
