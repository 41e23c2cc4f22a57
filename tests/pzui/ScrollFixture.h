#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pzui/ImageMaps.h"
#include "pzui/Scrollable.h"
#include "tests/pzui/GuiFixture.h"
#include "tests/pzui/WidgetTestSupport.h"
#include "tests/support/TempDir.h"

namespace scrolltest {

// The scroll arrows' cells, 16 x 16 each, so both bars are 16 pixels thick.
inline std::string arrowMapXml()
{
    std::string xml = "<imagemaps>\n  <imagemap name=\"gui\" width=\"128\" height=\"16\">\n";
    int x = 0;
    for (const char* direction : {"up", "down", "left", "right"}) {
        for (const char* look : {"up", "down"}) {
            xml += "    <cell name=\"gui_" + std::string(direction) + "_scroll_" + look +
                   "\" x1=\"" + std::to_string(x) + "\" y1=\"0\" x2=\"" + std::to_string(x + 16) +
                   "\" y2=\"16\"/>\n";
            x += 16;
        }
    }
    return xml + "  </imagemap>\n</imagemaps>\n";
}

// A GUI on an 800 x 600 root whose image maps hold the arrow cells, and a pointer that drives the
// root the way the manager does.
class ScrollFixture : public guitest::GuiFixture {
protected:
    static constexpr int kBar = 16;

    ScrollFixture() : m_pointer(m_root, [this] { stepTree(m_root); })
    {
        m_graphics.writeFile("imagemaps.xml", arrowMapXml());
        ImageMaps::setFolder(m_graphics.path());
        m_root.setSize(kScreenWidth, kScreenHeight);
    }
    ~ScrollFixture() override
    {
        ImageMaps::deleteInstance();
        ImageMaps::setFolder("");
    }

    testsupport::TempDir m_graphics;
    PZUI::Window m_root;
    widgettest::Pointer m_pointer;
};

} // namespace scrolltest
