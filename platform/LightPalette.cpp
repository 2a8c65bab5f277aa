/*
 * Fills a palette role by role with fixed colours, then overrides the text roles of the disabled
 * group. The result depends on no desktop setting for the roles set here.
 */
#include "LightPalette.h"

namespace Platform {

QPalette lightPalette()
{
    const QColor black(0, 0, 0), white(255, 255, 255);
    QPalette p;
    // Without a group, setColor writes the active, inactive and disabled colours alike.
    const auto set = [&p](QPalette::ColorRole role, QColor colour) { p.setColor(role, colour); };
    set(QPalette::Window, white);
    set(QPalette::WindowText, black);
    set(QPalette::Base, white);
    set(QPalette::AlternateBase, QColor(247, 247, 247));
    set(QPalette::Text, black);
    set(QPalette::PlaceholderText, QColor(109, 109, 109));
    set(QPalette::Button, QColor(240, 240, 240));
    set(QPalette::ButtonText, black);
    set(QPalette::BrightText, white);
    set(QPalette::Light, white);
    set(QPalette::Midlight, QColor(227, 227, 227));
    set(QPalette::Mid, QColor(180, 180, 180));
    set(QPalette::Dark, QColor(160, 160, 160));
    set(QPalette::Shadow, QColor(105, 105, 105));
    set(QPalette::Highlight, QColor(49, 106, 197));
    set(QPalette::HighlightedText, white);
    set(QPalette::Link, QColor(0, 0, 255));
    set(QPalette::LinkVisited, QColor(128, 0, 128));
    set(QPalette::ToolTipBase, QColor(255, 255, 225));
    set(QPalette::ToolTipText, black);
    // 5:1 against white and against the tooltip yellow: a derived page side is read, too.
    const QColor greyed(109, 109, 109);
    // Has to follow the calls above, since each of them also writes the disabled group and would
    // turn the grey back to black. Other roles look the same disabled as enabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, greyed);
    return p;
}

} // namespace Platform
