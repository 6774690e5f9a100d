#include "shell/Retezce.h"

#include <QHash>

namespace {
const QHash<int, QString>& EnglishTexts()
{
    static const QHash<int, QString> texts = {
        {64844, QStringLiteral("Configured by")},
        {64845, QStringLiteral("Note.: ")},
        {64846, QStringLiteral("End")},
        {64847, QStringLiteral("Start")},
        {64848, QStringLiteral("Output")},
        {64849, QStringLiteral("Correction")},
        {64850, QStringLiteral("Input")},
        {64851, QStringLiteral("Change of the Configuration by the Set-up Unit is allowed")},
        {64852, QStringLiteral("Change of the Configuration by the Set-up Unit is disallowed")},
        {64853, QStringLiteral("Configuration Security:")},
        {64854, QStringLiteral("Text Note:")},
        {64855, QStringLiteral(" none")},
        {64856, QStringLiteral(" even")},
        {64857, QStringLiteral(" odd")},
        {64858, QStringLiteral("Parity:")},
        {64859, QStringLiteral("BaudRate:")},
        {64860, QStringLiteral("Address:")},
        {64861, QStringLiteral("Communication Parameters:")},
        {64862, QStringLiteral("Switch Off")},
        {64863, QStringLiteral("Switch On")},
        {64864, QStringLiteral("State on Error:")},
        {64865, QStringLiteral("Indicate by Error Output:")},
        {64866, QStringLiteral("Normal")},
        {64867, QStringLiteral("Reverse")},
        {64868, QStringLiteral("Switching Mode:")},
        {64869, QStringLiteral("Hysteresis:")},
        {64870, QStringLiteral("Switch Level:")},
        {64871, QStringLiteral("Disabled")},
        {64872, QStringLiteral("Enabled")},
        {64873, QStringLiteral("Limit Comparator")},
        {64874, QStringLiteral(" and by Switching Relay")},
        {64875, QStringLiteral("cca  %1 %2")},
        {64876, QStringLiteral("Error Indication:")},
        {64877, QStringLiteral("- constant")},
        {64878, QStringLiteral("Cold Junction Temperature:")},
        {64879, QStringLiteral("Lead Resistance 2::")},
        {64880, QStringLiteral("Lead Resistance:")},
        {64881, QStringLiteral("Lead Resistance 1:")},
        {64882, QStringLiteral("No")},
        {64883, QStringLiteral("Yes")},
        {64884, QStringLiteral("Linearization:")},
        {64885, QStringLiteral("Damping:")},
        {64886, QStringLiteral("cca  %1 to %2 %3")},
        {64887, QStringLiteral("Output Saturation:")},
        {64888, QStringLiteral("Set Range:")},
        {64889, QStringLiteral("Sensor Connection:")},
        {64890, QStringLiteral("Input Range:")},
        {64891, QStringLiteral("Working Time:")},
        {64892, QStringLiteral("Date of Last Change:")},
        {64893, QStringLiteral("Date of Manufacturing:")},
        {64894, QStringLiteral("Serial Number:")},
        {64895, QStringLiteral("Firmware Version:")},
        {64896, QStringLiteral("Transmitter Type:")},
        {64897, QStringLiteral("Date: ")},
        {64898, QStringLiteral(" Transmitter Configuration Protocol ")},
        {64899, QStringLiteral("The configuration protocol could not be printed.")},
        {64900, QStringLiteral("No printer is installed, cannot continue.")},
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
        {65027, QStringLiteral("Not Connected")},
        {65240, QStringLiteral("version  ")},
        {65241, QStringLiteral("Customer Setup Program for Q7731 and Q7842 Transmitters")},
        {65281, QStringLiteral("tavro02en.hlp")},
    };
    return texts;
}
} // namespace

QString ProgramText(int id)
{
    return EnglishTexts().value(id);
}
