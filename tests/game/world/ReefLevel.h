#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

class Layer;
class Level;

namespace worldtest {

// An empty level with its element engine, as the level reader fills one.
std::unique_ptr<Level> newLevel();

// A level with something of every kind the level files hold, built for the level file's tests and
// the level fuzzer's seeds: edges -1000, -800 to 1000, 800 and growth rate 0.25; a layer "back"
// with parallax and a layer "front" drawn unsorted, which holds two walls, an area "nest", a path
// "route", the creatures that placeCreatures puts on either layer, a decoration of each cell
// named, a water area "pool" and a goo start, in that order.
std::unique_ptr<Level> makeReef(const std::function<void(Layer& back, Layer& front)>& placeCreatures,
                                std::initializer_list<const char*> decorationCells);

} // namespace worldtest
