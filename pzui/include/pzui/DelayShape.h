#pragma once

class LayerView;

namespace PZUI {

// A shape queued with Shapes to be drawn later in the frame. The base draws nothing.
class DelayShape {
public:
    virtual ~DelayShape() = default;
    virtual void draw(LayerView* view) { (void)view; }
};

} // namespace PZUI
