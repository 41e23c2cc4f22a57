#pragma once

namespace PZUI {

class ViewMapping;

// A shape queued with Shapes to be drawn later in the frame. The base draws nothing.
class DelayShape {
public:
    virtual ~DelayShape() = default;
    virtual void draw(ViewMapping* view) { (void)view; }
};

} // namespace PZUI
