/*
 * Turns the colour and attribute sequences of terminal output into style indexes fit for paper.
 * styleLine cuts a line at its escape sequences; those that set colours or attributes update a
 * state that lasts into the next line, so lines have to come in file order. The state becomes a
 * text style, with colours darkened or lightened for white paper or replaced by attributes in
 * mono, and the style becomes an index in the shared table. An inner source, when given, styles
 * the text without its escapes, and its result fills the bytes the terminal left plain.
 */
#include "render/sgr_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "render/terminal_escapes.h"

namespace quillet {
namespace {

// The parts of one parameter; a sequence with more parameters or parts than this is rare and
// its surplus is left out.
struct Parameter {
    // The first part is the code itself, the others follow its colons. Six are enough for the
    // longest form read, 38:2::R:G:B, whose empty part counts as one.
    std::array<uint32_t, 6> parts{};
    std::size_t count = 0;
    bool colonForm = false;
};
constexpr std::size_t kMostParameters = 32;

// Splits at semicolons, and each parameter at its colons, a missing number reading as 0. Empty
// text therefore gives one parameter of 0, which makes a bare ESC[m a reset, and "1;;4" gives 1,
// 0, 4. The result is at least 1, so the first parameter can be read without a check.
std::size_t splitParameters(std::string_view text, std::array<Parameter, kMostParameters>& out) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < kMostParameters) {
        Parameter& p = out[count++];
        p = {};
        while (true) {
            uint32_t value = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                // The cap keeps a long run of digits from overflowing: the largest step is 100000
                // * 10 + 9. A capped number matches no code and is too large for a colour, so it
                // has no effect of its own.
                value =
                    std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[at] - '0'), 100000);
                ++at;
            }
            // Surplus parts are still read past, so that the next semicolon is found.
            if (p.count < p.parts.size())
                p.parts[p.count++] = value;
            if (at < text.size() && text[at] == ':') {
                p.colonForm = true;
                ++at;
                continue;
            }
            break;
        }
        if (at >= text.size() || text[at] != ';')
            break;
        ++at;
    }
    return count;
}

TerminalColour indexed(uint32_t index) {
    return {TerminalColour::Kind::indexed, index};
}

// One channel above 255 refuses the whole colour; shifted into place, it would spill into the
// channel beside it.
std::optional<TerminalColour> rgbOf(uint32_t r, uint32_t g, uint32_t b) {
    if (r > 255 || g > 255 || b > 255)
        return std::nullopt;
    return TerminalColour{TerminalColour::Kind::rgb, r << 16 | g << 8 | b};
}

// 38, 48 and 58 with their colour: "5;N" or "2;R;G;B" in the parameters after, or in the
// parts of the same parameter (38:5:N, 38:2::R:G:B, 38:2:R:G:B). Moves i past what it used.
std::optional<TerminalColour> extendedColour(const std::array<Parameter, kMostParameters>& ps,
                                             std::size_t count, std::size_t& i) {
    const Parameter& p = ps[i];
    // The colon form carries its colour within itself, so i stays where it is: in 38:5:196;1 the 1
    // is still read as bold.
    if (p.colonForm) {
        if (p.count >= 3 && p.parts[1] == 5)
            return p.parts[2] < 256 ? std::optional(indexed(p.parts[2])) : std::nullopt;
        // With six parts an extra one stands before the red: 38:2::255:128:0 splits into 38, 2, 0,
        // 255, 128, 0, so red is part 3. With five parts red is part 2.
        if (p.count >= 6 && p.parts[1] == 2)
            return rgbOf(p.parts[3], p.parts[4], p.parts[5]);
        if (p.count == 5 && p.parts[1] == 2)
            return rgbOf(p.parts[2], p.parts[3], p.parts[4]);
        return std::nullopt;
    }
    // Leaves i on the last parameter used, since the caller's loop steps on from there: 38;5;196;1
    // takes 196 and goes on with the 1. An index of 256 or more is used up as well, but gives no
    // colour.
    if (i + 2 < count && ps[i + 1].parts[0] == 5) {
        i += 2;
        return ps[i].parts[0] < 256 ? std::optional(indexed(ps[i].parts[0])) : std::nullopt;
    }
    if (i + 4 < count && ps[i + 1].parts[0] == 2) {
        i += 4;
        return rgbOf(ps[i - 2].parts[0], ps[i - 1].parts[0], ps[i].parts[0]);
    }
    i = count;  // a broken colour: the rest of the sequence cannot be told apart from it
    return std::nullopt;
}

// Channels from 0 to 1, so that scaling and mixing lose nothing to rounding until packed.
struct Rgb {
    double r, g, b;
};

Rgb rgbOf(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Rounds to the nearest step, so 0.5 becomes 128. The clamp keeps a channel from running over into
// its neighbour.
uint32_t packed(const Rgb& c) {
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
    };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// The weights add up to 1, so white gives 1; pure green gives 0.7152 and pure blue 0.0722. Being
// linear in the channels, it scales with the colour, which paperText and paperBackground rely on
// to land exactly on their limits.
double lightness(const Rgb& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// The 256-colour table: 16 named colours, a 6x6x6 cube and 24 greys.
uint32_t terminalRgb(uint32_t index) {
    static constexpr uint32_t kNamed[16] = {
        0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
        0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (index < 16)
        return kNamed[index];
    if (index < 232) {
        static constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
        // The offset in the cube is read as three base-6 digits, red first. Index 208 gives 192,
        // digits 5, 2, 0, hence 255, 135, 0.
        const uint32_t i = index - 16;
        return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
    }
    // Runs from 8 at index 232 to 238 at index 255. A larger index would leave the byte range,
    // which extendedColour rules out by accepting none above 255.
    const uint32_t grey = 8 + (index - 232) * 10;
    return grey << 16 | grey << 8 | grey;
}

// The named colours as text on paper: dark enough to read, still told apart; white, which a
// terminal shows on black, is a grey.
constexpr uint32_t kPaperText[16] = {0x000000, 0xB01C1C, 0x1A7F1A, 0x8A6D00, 0x1A48B8, 0x9B1E9B,
                                     0x0A7A8A, 0x6E6E6E, 0x5C5C5C, 0xD42020, 0x21972B, 0x9E7C00,
                                     0x2F64D6, 0xB52BB5, 0x0C8FA0, 0x3A3A3A};
// ... and behind text: light tints, black as a light grey.
constexpr uint32_t kPaperBackground[16] = {
    0xD0D0D0, 0xF8D0D0, 0xD0F0D0, 0xF8F0C0, 0xD0DCF8, 0xF0D0F0, 0xC8F0F0, 0xEEEEEE,
    0xD8D8D8, 0xF8C8C8, 0xB8E8B8, 0xF4E8A0, 0xC8D8F8, 0xF0C8F0, 0xA8E8E8, 0xF4F4F4};

// Limits on lightness(), from 0 for black to 1 for white. Named colours skip the first and last of
// them, as they have their own tables.
constexpr double kLightestText = 0.5;
constexpr double kLightestFaint = 0.6;
constexpr double kDarkestBackground = 0.82;

// Expects a colour that is set, not the standard one. Scaling the channels alike keeps the hue
// while bringing the lightness down to the limit: 24-bit FFFF00 has 0.9278, is scaled by about
// 0.539 and prints as 898900.
uint32_t paperText(const TerminalColour& colour) {
    if (colour.kind == TerminalColour::Kind::indexed && colour.value < 16)
        return kPaperText[colour.value];
    Rgb c =
        rgbOf(colour.kind == TerminalColour::Kind::rgb ? colour.value : terminalRgb(colour.value));
    if (const double l = lightness(c); l > kLightestText) {
        const double scale = kLightestText / l;
        c = {c.r * scale, c.g * scale, c.b * scale};
    }
    return packed(c);
}

uint32_t paperBackground(const TerminalColour& colour) {
    if (colour.kind == TerminalColour::Kind::indexed && colour.value < 16)
        return kPaperBackground[colour.value];
    Rgb c =
        rgbOf(colour.kind == TerminalColour::Kind::rgb ? colour.value : terminalRgb(colour.value));
    if (const double l = lightness(c); l < kDarkestBackground) {
        // Mixing in a share t of white raises the lightness to l + (1 - l) * t, and this t makes
        // that the limit. Black, with l = 0, takes 0.82 and becomes D1D1D1. The divisor cannot be
        // 0, since l is below the limit here.
        const double t = (kDarkestBackground - l) / (1.0 - l);
        c = {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t};
    }
    return packed(c);
}

// The hue a colour is nearest to, as an index of the eight basic colours; 0 for greys.
uint32_t basicHue(const TerminalColour& colour) {
    // White and bright white, 7 and 15, count as greys; the bright colours fold onto their dark
    // ones, so 9 gives 1.
    if (colour.kind == TerminalColour::Kind::indexed && colour.value < 16)
        return colour.value % 8 == 7 ? 0 : colour.value % 8;
    const Rgb c =
        rgbOf(colour.kind == TerminalColour::Kind::rgb ? colour.value : terminalRgb(colour.value));
    const double high = std::max({c.r, c.g, c.b});
    const double low = std::min({c.r, c.g, c.b});
    if (high - low < 0.16)
        return 0;
    const double middle = (high + low) / 2;
    // One bit per channel above the middle, matching the order of the basic colours: red 1, green
    // 2, blue 4. For 255, 135, 0 the middle is 0.5 and green is about 0.53, so the result is 3,
    // yellow.
    return (c.r > middle ? 1u : 0u) | (c.g > middle ? 2u : 0u) | (c.b > middle ? 4u : 0u);
}

}  // namespace

// Expects one whole sequence with its ESC in front: ESC[1;31m gives "1;31", and ESC[m, the
// shortest, gives empty text. A sequence with other characters among its parameters, such as a
// question mark, is refused; parameters is then not meant to be used.
bool sgrParameters(std::string_view escape, std::string_view& parameters) {
    if (escape.size() < 3 || escape[1] != '[' || escape.back() != 'm')
        return false;
    parameters = escape.substr(2, escape.size() - 3);
    return parameters.find_first_not_of("0123456789;:") == std::string_view::npos;
}

// Codes take effect from left to right, so "0;31" resets and then sets red, while "31;0" ends
// plain. Unknown codes change nothing.
void applySgrParameters(std::string_view text, SgrState& s) {
    std::array<Parameter, kMostParameters> ps;
    const std::size_t count = splitParameters(text, ps);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t code = ps[i].parts[0];
        if (code >= 30 && code <= 37) {
            s.foreground = indexed(code - 30);
        } else if (code >= 90 && code <= 97) {
            s.foreground = indexed(code - 90 + 8);
        } else if (code >= 40 && code <= 47) {
            s.background = indexed(code - 40);
        } else if (code >= 100 && code <= 107) {
            s.background = indexed(code - 100 + 8);
        } else if (code == 38 || code == 48 || code == 58) {
            // Called for 58 too, so that its colour is used up: otherwise the 4 in 58;5;4 would be
            // taken for the underline code. When no colour comes back, the one in force stays.
            const std::optional<TerminalColour> colour = extendedColour(ps, count, i);
            if (colour && code != 58)  // an underline colour is not kept: underlines print black
                (code == 38 ? s.foreground : s.background) = *colour;
        } else {
            switch (code) {
                case 0:
                    s = {};
                    break;
                case 1:
                    s.bold = true;
                    break;
                case 2:
                    s.faint = true;
                    break;
                case 3:
                    s.italic = true;
                    break;
                case 4:
                    // 4:0 switches the underline off; a plain 4 or another style number, as in
                    // 4:3, switches it on.
                    s.underline = ps[i].count < 2 || ps[i].parts[1] != 0;
                    break;
                case 7:
                    s.inverse = true;
                    break;
                case 9:
                    s.strikeout = true;
                    break;
                case 21:
                    s.underline = true;
                    break;
                case 22:
                    s.bold = s.faint = false;
                    break;
                case 23:
                    s.italic = false;
                    break;
                case 24:
                    s.underline = false;
                    break;
                case 27:
                    s.inverse = false;
                    break;
                case 29:
                    s.strikeout = false;
                    break;
                case 39:
                    s.foreground = {};
                    break;
                case 49:
                    s.background = {};
                    break;
                default:
                    break;
            }
        }
    }
}

// Depends on nothing but its arguments, which lets indexFor reuse a result for an equal state.
// Standard colours leave the defaults of TextStyle: black text and no background.
TextStyle paperStyle(const SgrState& state, bool mono) {
    TerminalColour text = state.foreground;
    TerminalColour behind = state.background;
    if (state.inverse) {
        // The default text colour behind: a light grey box, as a selection looks on paper.
        behind = text.kind == TerminalColour::Kind::standard ? indexed(0) : text;
        // A standard background turns into standard text, which prints black: red text shown
        // inverse becomes black on the light red F8D0D0.
        text = state.background;
    }
    TextStyle style;
    style.bold = state.bold;
    style.italic = state.italic;
    style.underline = state.underline;
    style.strikeout = state.strikeout;
    if (mono) {
        // Colour turns into attributes added to those the state already has, so red text that is
        // underlined comes out bold and underlined. The faint attribute has no effect in mono.
        if (text.kind != TerminalColour::Kind::standard) {
            // Reds and blues stand out bold, greens and cyans italic, yellows underlined.
            switch (basicHue(text)) {
                case 1:
                case 4:
                    style.bold = true;
                    break;
                case 2:
                case 6:
                    style.italic = true;
                    break;
                case 3:
                    style.underline = true;
                    break;
                case 5:
                    style.bold = style.italic = true;
                    break;
                default:
                    break;
            }
        }
        if (behind.kind != TerminalColour::Kind::standard)
            style.background = 0xE0E0E0;
        return style;
    }
    if (text.kind != TerminalColour::Kind::standard)
        style.colour = paperText(text);
    if (state.faint) {
        // Lighter, yet still readable: never lighter than kLightestFaint.
        Rgb c = rgbOf(style.colour);
        // Moves 45% of the way to white, which makes black 737373. Text already at lightness 0.5
        // would reach 0.725 and is scaled back to 0.6.
        c = {c.r + (1 - c.r) * 0.45, c.g + (1 - c.g) * 0.45, c.b + (1 - c.b) * 0.45};
        if (const double l = lightness(c); l > kLightestFaint)
            c = {c.r * kLightestFaint / l, c.g * kLightestFaint / l, c.b * kLightestFaint / l};
        style.colour = packed(c);
    }
    if (behind.kind != TerminalColour::Kind::standard)
        style.background = paperBackground(behind);
    return style;
}

// The table is shared, not copied, and has to outlive this source. inner may be null, in which
// case the terminal's styles stand alone.
TerminalStyleSource::TerminalStyleSource(StyleTable& table, bool mono, LineStyleSource* inner)
    : table_(table), mono_(mono), inner_(inner) {}

// The index of the state's style, added to the table the first time it is met; the plain
// state is 0, where highlighting shows through.
uint8_t TerminalStyleSource::indexFor(const SgrState& state) {
    if (state == lastState_)
        return lastIndex_;
    // From here on each way out has to set lastIndex_ as well, or the next call with this state
    // would return the index of another.
    lastState_ = state;
    const TextStyle style = paperStyle(state, mono_);
    // States other than the initial one can end here too, such as faint text in mono.
    if (style == TextStyle{}) {
        lastIndex_ = 0;
        return 0;
    }
    // The key covers all fields of TextStyle, with the four attributes as bits: bold and
    // underlined gives 1 + 4 = 5. A field left out would let two different styles share an index.
    const std::array<uint32_t, 3> key = {
        style.colour, style.background,
        static_cast<uint32_t>(style.bold | style.italic << 1 | style.underline << 2 |
                              style.strikeout << 3)};
    const auto found = known_.find(key);
    if (found != known_.end()) {
        lastIndex_ = found->second;
        return lastIndex_;
    }
    const std::optional<uint8_t> added = table_.add(style);
    lastIndex_ = added ? *added : nearestIndex(style);
    known_.emplace(key, lastIndex_);
    return lastIndex_;
}

// With the table full (a gradient of 24-bit colours), the style nearest in colour among those
// with the same attributes, else the plain text.
uint8_t TerminalStyleSource::nearestIndex(const TextStyle& style) const {
    // Sum of the squared channel differences, at most 3, from black to white. A background against
    // none counts as that maximum, so matching on having one weighs heavily.
    auto distance = [](uint32_t a, uint32_t b) {
        if (a == kNoBackground || b == kNoBackground)
            return a == b ? 0.0 : 3.0;
        const Rgb x = rgbOf(a), y = rgbOf(b);
        return (x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b);
    };
    uint8_t best = 0;
    double bestDistance = 1e9;
    // Starts after the plain entry, which is the answer when no style has the same attributes. On
    // equal distance the earlier entry stays.
    for (std::size_t i = 1; i < table_.size(); ++i) {
        const TextStyle& candidate = table_.at(static_cast<uint8_t>(i));
        if (candidate.bold != style.bold || candidate.italic != style.italic ||
            candidate.underline != style.underline || candidate.strikeout != style.strikeout)
            continue;
        const double d = distance(candidate.colour, style.colour) +
                         distance(candidate.background, style.background);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

void TerminalStyleSource::styleLine(std::string_view line, std::vector<uint8_t>& styles,
                                    const CancelToken* stop) {
    // The bytes of escape sequences keep this 0, so styles has one entry per byte of the line,
    // escapes included.
    styles.assign(line.size(), 0);
    visible_.clear();
    visibleAt_.clear();
    // The state left by the line before still holds at the start of this one.
    uint8_t current = indexFor(state_);
    std::size_t at = 0;
    while (at < line.size()) {
        const void* found = std::memchr(line.data() + at, kEscape, line.size() - at);
        const std::size_t escape =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data())
                  : line.size();
        // 0 stands both for no further escape and for one that is not a whole sequence. In the
        // first case the run goes to the end of the line, in the second it takes in the ESC, so
        // the loop moves on either way.
        const std::size_t length = escape < line.size() ? escapeLength(line, escape) : 0;
        // A broken escape's ESC prints, in the style around it.
        const std::size_t runEnd = length == 0 ? std::min(escape + 1, line.size()) : escape;
        std::fill(styles.begin() + static_cast<std::ptrdiff_t>(at),
                  styles.begin() + static_cast<std::ptrdiff_t>(runEnd), current);
        if (inner_ != nullptr) {
            visible_.append(line, at, runEnd - at);
            // Remembers where each visible byte came from. With "ab", a five-byte ESC[31m and
            // "cd", the visible text is "abcd" and its places are 0, 1, 7, 8.
            for (std::size_t i = at; i < runEnd; ++i)
                visibleAt_.push_back(i);
        }
        if (length == 0) {
            at = runEnd;
            continue;
        }
        std::string_view parameters;
        // Other sequences are skipped as well, but leave the state alone.
        if (sgrParameters(line.substr(escape, length), parameters)) {
            applySgrParameters(parameters, state_);
            current = indexFor(state_);
        }
        at = escape + length;
    }
    if (inner_ == nullptr)
        return;
    // Called once per line, even an empty one, and with the text joined across escapes, so a
    // comment or string with a colour change inside is seen whole and state carried between lines
    // stays in step.
    inner_->styleLine(visible_, innerStyles_, stop);
    for (std::size_t j = 0; j < visibleAt_.size() && j < innerStyles_.size(); ++j) {
        uint8_t& style = styles[visibleAt_[j]];
        // The terminal's own style wins; highlighting shows where the output set none.
        if (style == 0)
            style = innerStyles_[j];
    }
}

}  // namespace quillet
