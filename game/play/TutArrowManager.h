#pragma once

class LayerView;

// The tutorial arrows a level script shows. So far it holds no arrow and draws nothing.
class TutArrowManager {
public:
    TutArrowManager() = default;
    virtual ~TutArrowManager() = default;

    virtual void draw(LayerView& view) { (void)view; }
    // Removes every arrow (level start, sub-level change).
    virtual void clear() {}
    // Every running level update.
    virtual void update() {}
};
