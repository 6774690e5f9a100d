/*
 * Keeps the program's English texts under numeric ids and hands them out by id. A fixed list is
 * built once, on first use, as a function-local static. A hash made from that list on its own
 * first use answers ProgramText, while BuiltInTextIds walks the list itself. Texts with %1 or %2
 * placeholders are filled in by the caller through QString::arg, and texts with leading spaces or
 * CR LF breaks keep them.
 */
#include "shell/Retezce.h"

#include <QHash>
#include <vector>

namespace {
// One entry of the list: the id that callers ask for and the English text returned for it.
struct TBuiltInText {
    int id;
    QString text;
};

// A list rather than a hash literal, so that an id given twice is seen (a
// hash keeps one of them without a word).
const std::vector<TBuiltInText>& BuiltInTexts()
{
    // Built on the first call and kept until the program ends; the language guarantees this first
    // construction happens once, even if several threads call at the same time.
    static const std::vector<TBuiltInText> texts = {
        {64960, QStringLiteral("Input range was changed, check configuration.")},
        {64961, QStringLiteral("You want to disable custom linearization now. It will be set default linearization "
                               "and eventual custom linearization will be erased. Do you want to continue?")},
        {64962, QStringLiteral("Changes were not saved. Continue?")},
        {64963, QStringLiteral("Configuration was not loaded, file is damaged or wrong type.")},
        {64964, QStringLiteral("Configuration was read without any errors.")},
        {64965, QStringLiteral("There has not been set any configuration of transmitter.")},
        {64966, QStringLiteral("Configuration was saved without any errors.")},
        {64986, QStringLiteral("Minimum:")},
        {64987, QStringLiteral("Maximum:")},
        {64988, QStringLiteral("Cannot resolve the linearization table unless at least 2 points are entered.")},
        // Entry checks of the configuration pages.
        {64989, QStringLiteral("Incorrect Format of the Value: %1.")},
        {64990, QStringLiteral("Value of %1 is out of the range: %2.")},
        {64991, QStringLiteral("lower range value")},
        {64992, QStringLiteral("upper range value")},
        {64993, QStringLiteral("correction of sensor error at lower range value")},
        {64994, QStringLiteral("correction of sensor error at upper range value")},
        {64995, QStringLiteral("damping")},
        {64996, QStringLiteral("lead resistance")},
        {64997, QStringLiteral("cold junction temperature")},
        {64998, QStringLiteral("Value of correction at lower range value is higher than %1 % of input range.")},
        {64999, QStringLiteral("Value of correction at upper range value is higher than %1 % of input range.")},
        {65000, QStringLiteral("lower output range")},
        {65001, QStringLiteral("upper output range")},
        {65002, QStringLiteral("lower output limit")},
        {65003, QStringLiteral("upper output limit")},
        {65004, QStringLiteral("lower error output")},
        {65005, QStringLiteral("upper error output")},
        {65006, QStringLiteral("Saturation span value is lower than %1 %2, cannot continue.")},
        {65007, QStringLiteral("Error span value is lower than %1 %2, cannot continue.")},
        {65008, QStringLiteral("Output span value is lower than %1 %2, cannot continue.")},
        {65009, QStringLiteral("limit comparator %1 switching level")},
        {65010, QStringLiteral("limit comparator %1 hysteresis")},
        {65011, QStringLiteral("Value of limit comparator %1 hysteresis is higher than %2 % of input range.")},
        {65012, QStringLiteral("Value of limit comparator %1 hysteresis cannot be equal to zero for reverse "
                               "switching mode. Normal switching mode was set.")},
        {65013, QStringLiteral("Span value is lower than %1% of input range.")},
        // Model capabilities and the page commands of the editor.
        {65014, QStringLiteral("Do you really want to pre-set default configuration? ")},
        {65015, QStringLiteral("Attention! You want to change the communication parameters to other than default.\r\n"
                               "Setting of wrong communication parameters may lose communication with the "
                               "transmitter!\r\nDo You really want to change the parameters?")},
        {65016, QStringLiteral("Changes is not valid immediately after writing the configuration, but after power "
                               "down and power up!")},
        {65017, QStringLiteral("Picture not Available")},
        {65018, QStringLiteral(" 1 - Sensor Incorrectly Connected or Faulty")},
        {65019, QStringLiteral(" 2 - Primary Variable out of the Input Range")},
        {65020, QStringLiteral(" 3 - EEPROM Error (Write Error)")},
        {65021, QStringLiteral(" 4 - EEPROM Error (CRC Error)")},
        {65022, QStringLiteral(" 5 - Misconfiguration (Incorrect Connection Code)")},
        {65023, QStringLiteral(" 6 - Internal Error (Divide by Zero)")},
        {65024, QStringLiteral(" 7 - Limit Comparator Current Signaling")},
        {65027, QStringLiteral("Not Connected")},
        {65240, QStringLiteral("version  ")},
        {65241, QStringLiteral("Customer Setup Program for Q7731 and Q7842 Transmitters")},
        {65281, QStringLiteral("tavro02en.hlp")},
    };
    // Every call returns the same vector, so holding the reference is allowed.
    return texts;
}

const QHash<int, QString>& EnglishTexts()
{
    // Built from the list the first time it is needed. Where an id repeats, insert replaces the
    // earlier text, so the later entry in the list is the one served.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> byId;
        for (const TBuiltInText& t : BuiltInTexts())
            byId.insert(t.id, t.text);
        return byId;
    }();
    return texts;
}
} // namespace

QString ProgramText(int id)
{
    // An id with no entry gives a default-constructed QString, which is null and empty, rather
    // than any error.
    return EnglishTexts().value(id);
}

std::vector<int> BuiltInTextIds()
{
    // The ids are in list order with every repeat kept, so a count larger than the hash's size
    // shows that an id was given twice.
    std::vector<int> ids;
    for (const TBuiltInText& t : BuiltInTexts())
        ids.push_back(t.id);
    return ids;
}
