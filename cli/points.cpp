/*
 * Reads the FROM:TO text of --points into a checked range and prints the points of a formula found
 * over it. parsePointsRange stops at the first problem and leaves its wording in error; runPoints
 * sends the points to the answers and the note on an incomplete list to standard error.
 */
#include "cli/points.h"

#include "calculator/decimalgrid.h"
#include "calculator/pointfinder.h"
#include "cli/escape.h"
#include "cli/printreporter.h"
#include "cli/session.h"
#include "engine/numbertext.h"

#include <cmath>

std::optional<PointsRange> parsePointsRange(std::string_view text, std::string &error)
{
    const std::size_t colon = text.find(':');
    // The second search refuses a text such as 1:2:3, which has no single split.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        error = "--points wants FROM:TO, two numbers separated by a colon, such as -10:10";
        return std::nullopt;
    }
    double ends[2];
    const std::string_view parts[2] = {text.substr(0, colon), text.substr(colon + 1)};
    for (const std::string_view part : parts) {
        const std::optional<double> value = engine::strictRead(part);
        if (!value || !std::isfinite(*value)) {
            error = "--points: '" + std::string(part) + "' is not a number";
            return std::nullopt;
        }
        // The first part begins where text does, even when it is empty, and the second at least
        // one character later, so the address tells which end was read: for -10:10 the offsets are
        // 0 and 4.
        ends[part.data() == text.data() ? 0 : 1] = *value;
    }
    // Equal ends, as in 5:5, are refused too.
    if (!(ends[0] < ends[1])) {
        error = "--points: FROM must be less than TO";
        return std::nullopt;
    }
    if (std::optional<std::string> problem =
            calculator::rangeEndsProblem(ends[0], ends[1], parts[0], parts[1])) {
        error = "--points: " + *problem;
        return std::nullopt;
    }
    return PointsRange{ends[0], ends[1]};
}

void Session::runPoints(const PointsRange &range, const std::string &formula)
{
    const calculator::FoundPoints found =
        calculator::findPoints(m_calculator, formula, range.from, range.to);
    // Never set back to true, so exitStatus cannot return 0 afterwards.
    if (found.anyWithoutAnswer)
        m_allAnswered = false;
    for (const calculator::FoundPoint &point : found.points)
        if (!m_output.writeLine(escapeControls(calculator::pointLine(point))))
            return;
    // Where the curve turns faster than the grid can follow, or has more points than can be
    // refined at once, the points not refined are not made up: said once, as a note that
    // leaves the status as it is.
    if (found.notAllListed && m_output.flush())
        printProblem(escapeControls("the range from " + engine::numberText(range.from) + " to " +
                                    engine::numberText(range.to) +
                                    " is too wide to list every point of " + formula +
                                    "; a narrower range lists them"));
}
