// The one way units are written on every panel, whatever spelling a label, message or
// report line arrives with: m², m³, kg/m³, °C, dB(A), µPa, Pa·s.
#include "ui/qt/qt_internal.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace ui::qt {

QString shown_text(const QString& text) {
    using RE = QRegularExpression;
    static const std::vector<std::pair<RE, QString>> rules = {
        {RE("\\bKgm"), "kg·m"},
        {RE("\\bKg\\b"), "kg"},
        // kg/m2s, an impedance per area: Pa·s/m.
        {RE("\\bkg/m\\^?2s\\b"), "Pa·s/m"},
        {RE("(?<=[A-Za-zµ)])\\^2(?![0-9.])"), "²"},
        {RE("(?<=[A-Za-zµ)])\\^3(?![0-9.])"), "³"},
        {RE("(?<=[A-Za-zµ)])\\^4(?![0-9.])"), "⁴"},
        // A unit after "(" or "/": (m3), kg/m2, (mm2); never the mass "m2" of a sentence.
        {RE("(?<=[(/·])([cmdk]?m)2(?=[)/·\\s,;:.]|$)"), "\\1²"},
        {RE("(?<=[(/·])([cmdk]?m)3(?=[)/·\\s,;:.]|$)"), "\\1³"},
        {RE("\\bdegrees C\\b"), "°C"},
        {RE("\\bdeg C\\b"), "°C"},
        {RE("\\((deg|degrees)\\)"), "(°)"},
        {RE("\\bdBA\\b"), "dB(A)"},
        {RE("\\buPa\\b"), "µPa"},
        {RE("(?<=[\\s(0-9])um(?=[)\\s.,/]|$)"), "µm"},
        {RE("\\b(Pa|MN|N)[ .]s\\b"), "\\1·s"},
        {RE("\\bkg m(?=[²³])"), "kg·m"},
    };
    QString t = text;
    for (const auto& [re, with] : rules) t.replace(re, with);
    return t;
}

QString shown_text(const std::string& text) { return shown_text(qs(text)); }

}  // namespace ui::qt
