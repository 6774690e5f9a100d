/*
 * Holds the program's English texts as a list of id and text pairs, and gives them out by id.
 * BuiltInTexts keeps the list, EnglishTexts indexes it once into a hash, and BuiltInText reads
 * that hash. ProgramText asks the installed language module first and falls back to the English
 * text. It takes the module's text only when it has the same set of QString::arg placeholder
 * numbers as the English one, which Placeholders collects with a regular expression.
 * BuiltInTextIds gives out the ids in list order.
 */
#include "texts/Retezce.h"
#include "texts/LanguageModule.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {
// One entry of the built-in list: a text id with its English text.
struct TBuiltInText {
    // The key by which callers and language modules (under STRINGTABLE) ask for the text. Ids are
    // not contiguous, and the list is not kept in id order.
    int id;
    // Blanks at either end, "\r\n" breaks and %n placeholders are part of the text. For example, "
    // none" keeps its leading blank, and "cca  %1 to %2 %3" needs three values.
    QString text;
};

// A list rather than a hash literal, so that an id given twice is seen (a
// hash keeps one of them without a word).
const std::vector<TBuiltInText>& BuiltInTexts()
{
    // The entries stay in the order written here. That order is what BuiltInTextIds returns, and
    // it is not sorted: 65128 comes between 64933 and 64941, and 65129 to 65135 come after 65252.
    // A new text needs an id not used yet, and its placeholders become the set that every module's
    // translation of that id must match, or ProgramText ignores the translation.
    static const std::vector<TBuiltInText> texts = {
        // The printouts.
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
        {64901, QStringLiteral("Cannot resolve the compensating table unless at least 2 points are entered.")},
        {64902, QStringLiteral("Do you really want to clear the table of linearization points?")},
        {64903, QStringLiteral("Do you really want to clear the table of cold junction compensation points")},
        {64904, QStringLiteral("Incorrect format of the value in row n.%1 and column n.%2, please correct.")},
        {64905, QStringLiteral("Value in row n.%1 and column n.%2 is out of range < %3, %4 > \u00B0C, please correct.")},
        {64906, QStringLiteral("Value in row n.%1 and column n.%2 is out of range < %3, %4 > Ohm, please correct.")},
        {64907, QStringLiteral("Cannot add point to the table, table is full.")},
        {64908, QStringLiteral("Attention! There were changes in the table of points for linearization but approximation "
                               "process was not carried out. In this case linearization may content wrong data. We "
                               "recommend doing approximation of the linearization again. Do you want to approximate now?")},
        {64909, QStringLiteral("Attention! There were changes in the table of points for CJ compensation but "
                               "approximation process was not carried out. In this case CJ compensation may content "
                               "wrong data. We recommend doing approximation of the CJ compensation again. Do you want "
                               "to approximate now?")},
        {64910, QStringLiteral("Attention! There were changes in the 'Sensor Specific Constants' section but "
                               "approximation process was not carried out. In this case linearization may content "
                               "wrong data. We recommend doing approximation of the linearization again. Do you want "
                               "to approximate now?")},
        {64911, QStringLiteral("Attention! Range of Y-values is out of display range! We recommend changing the display "
                               "configuration or changing linearization. Do you want to configure parameters now?")},
        {64912, QStringLiteral("Changes were not saved. Do you want to save parameters to file now?")},
        {64913, QStringLiteral("Changes were not saved. Parameters will be erased. Do you really want to close the "
                               "window?")},
        {64914, QStringLiteral("Linearization Graph")},
        {64915, QStringLiteral("Cold Junction Compensation Graph")},
        // The approximation graph.
        {64916, QStringLiteral("Approximation Error Graph")},
        {64917, QStringLiteral("Approximation Graph")},
        {64918, QStringLiteral("X Axis:")},
        {64919, QStringLiteral("Y Axis:")},
        {64920, QStringLiteral("Minimum error of approximation is at point ")},
        {64921, QStringLiteral("Maximum error of approximation is at point ")},
        // The linearisation report.
        {64922, QStringLiteral(" Transmitter Linearization Parameters ")},
        {64923, QStringLiteral("Linear Table")},
        {64924, QStringLiteral("Start of X:")},
        {64925, QStringLiteral("End of X:")},
        {64926, QStringLiteral("Start of Y:")},
        {64927, QStringLiteral("End of Y :")},
        {64928, QStringLiteral("Display Configuration:")},
        {64929, QStringLiteral("Points for Approximation:")},
        {64930, QStringLiteral("No Points")},
        {64931, QStringLiteral("Cold Junction Compensation")},
        {64932, QStringLiteral("Unit of X-Values:")},
        {64933, QStringLiteral("The linearization report could not be printed.")},
        {65128, QStringLiteral(" By clicking on value you can display coordinates of point, where this error was found. ")},
        {64941, QStringLiteral("Data was not loaded, cancelled by user.")},
        {64942, QStringLiteral("Data were not saved, cancelled by user.")},
        {64943, QStringLiteral("File: '%1' already exists, do you want to overwrite it?")},
        {64944, QStringLiteral(" Loading Data from File")},
        {64945, QStringLiteral(" Saving Data to File")},
        {64946, QStringLiteral("Data was saved without any errors.")},
        {64947, QStringLiteral("Cannot save data unless errors are in table of the points for the linearization.")},
        {64948, QStringLiteral("Cannot save data unless errors are in table of the points for the cold junction "
                               "compensation.")},
        {64949, QStringLiteral("Cannot save data unless errors are in 'Sensor-Specific Characterization' section.")},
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
        // Identification and the transfers of the configuration.
        {65028, QStringLiteral("The connected transmitter %1 is not supported by this version of Tavro-02, "
                               "cannot continue!")},
        {65029, QStringLiteral("Connected transmitter firmware version is not supported by this version of Tavro-02, "
                               "cannot continue!")},
        {65030, QStringLiteral("Input range is not supported by this version of Tavro-02, or was written wrongly.")},
        {65031, QStringLiteral("Transmitter configuration corrupt. Last writing probably not successful. Do you want to "
                               "pre-set default configuration?")},
        {65032, QStringLiteral("Another transmitter was connected or configuration was changed. The transmitter configuration "
                               "must be read again.\r\nDo you want to read configuration from transmitter? If no, operation "
                               "will be stopped.")},
        {65033, QStringLiteral(" Reading Configuration from Transmitter")},
        {65034, QStringLiteral("Different type of transmitter is connected, cannot continue.")},
        {65035, QStringLiteral("The connected transmitter uses earlier firmware version than required for storing the "
                               "current configuration. Cannot continue.")},
        {65036, QStringLiteral("Connected transmitter is configured with fixed input range. Input range cannot be changed, "
                               "cannot continue!")},
        {65037, QStringLiteral("Another transmitter was connected, do you really want to continue?")},
        {65038, QStringLiteral(" Writing Configuration to Transmitter")},
        {65039, QStringLiteral("Error during writing the data to transmitter, repeat?")},
        {65040, QStringLiteral("Error during reading the data from transmitter, repeat?")},
        {65041, QStringLiteral("Error ('Bad Parameters') during writing the data to transmitter!\r\nFeasible solution: Stop "
                               "writing now, set the default configuration (command from menu 'Transmitter') and write "
                               "configuration to the transmitter.\r\nDo You want to repeat this operation?")},
        {65042, QStringLiteral("No communication port connected, cannot continue. Do you want to connect it now?")},
        {65043, QStringLiteral("Error during transmitter configuration writing. Incorrect configuration settings may cause "
                               "undefined errors. Configuration should be stored again.")},
        {65044, QStringLiteral("Configuration was written to transmitter without any errors.")},
        // Configuration files.
        {65045, QStringLiteral("Wrong file format or file: '%1' is damaged!")},
        {65046, QStringLiteral("Configuration was not loaded, cancelled by user.")},
        {65047, QStringLiteral("Configuration was not saved, cancelled by user.")},
        {65048, QStringLiteral("Configuration was not saved, cannot open file: '%1'.")},
        // The configuration shown on the pages.
        {65049, QStringLiteral("Transmitter configuration corrupt. Last writing probably not successful. Default "
                               "configuration will be pre-set!")},
        {65050, QStringLiteral("Attention! Linearization table or cold junction compensation table does not correspond to "
                               "input range. For proper function it is necessary to write/save the configuration again!")},
        // The serial port of the options dialog.
        {65051, QStringLiteral("%1 serial port disconnected.")},
        {65052, QStringLiteral("%1 serial port successfully connected.")},
        {65053, QStringLiteral("No permission to open %1: the user must be a member of the dialout group (sudo usermod -aG "
                               "dialout $USER, then log in again).")},
        {65054, QStringLiteral("%1 serial port cannot be connected.")},
        {65055, QStringLiteral("Attention! Setting of wrong communication parameters may lose communication with the "
                               "transmitter! Changing this parameters is allowed experienced user only.")},
        // The main window.
        {65056, QStringLiteral("Do you really want to close application?")},
        {65057, QStringLiteral("Do you really want to break operation?")},
        // Words of the working time.
        {65058, QStringLiteral(" year, ")},
        {65059, QStringLiteral(" years, ")},
        // Captions of the Tools page's buttons.
        {65060, QStringLiteral("Read")},
        {65061, QStringLiteral("Stop")},
        {65062, QStringLiteral("Use")},
        // The record layouts of the monitoring parameters, each the header
        // line of its log.
        {65075, QStringLiteral("Date[yymmdd]  Time[hhmmss]  PV  St_Mess_1  Error  St_Mess_2")},
        {65076, QStringLiteral("DateTime[mmddhhmmss]  PV  St_Mess_1  Error  St_Mess_2")},
        {65077, QStringLiteral("DateTime[float]  PV  St_Mess_1  Error  St_Mess_2")},
        {65078, QStringLiteral("Time[hhmmss] DateTime[float]  PV  St_Mess_1  Error  St_Mess_2")},
        // Cold-junction temperature of the Tools page.
        {65090, QStringLiteral("Cold junction temperature cannot be read; the connected transmitter is not "
                               "configured for thermocouple measuring.")},
        {65091, QStringLiteral(" Reading CJ Temperature from Transmitter")},
        {65092, QStringLiteral("Attention, the transmitter was during reading in an error state which may cause "
                               "incorrect value of cold junction temperature!")},
        {65093, QStringLiteral("- constant")},
        // Words of the working time.
        {65094, QStringLiteral(" day, ")},
        {65095, QStringLiteral(" days, ")},
        {65096, QStringLiteral(" days, ")},
        {65097, QStringLiteral(" hour, ")},
        {65098, QStringLiteral(" hours, ")},
        {65099, QStringLiteral(" hours, ")},
        {65100, QStringLiteral(" minute, ")},
        {65101, QStringLiteral(" minutes, ")},
        {65102, QStringLiteral(" minutes, ")},
        {65103, QStringLiteral(" seconds")},
        // The descriptions of the sensor connections, after " Cn  ".
        {65104, QStringLiteral("2-Wire Connection of the Resistance Sensor")},
        {65105, QStringLiteral("3-Wire Connection of the Resistance Sensor")},
        {65106, QStringLiteral("4-Wire Connection of the Resistance Sensor")},
        {65107, QStringLiteral("Potentiometer Connection without Lead Resistance Compensation")},
        {65108, QStringLiteral("Potentiometer Connection with Lead Resistance Compensation")},
        {65109, QStringLiteral("Connection of Voltage Sensor or T/C without CJ Compensation")},
        {65110, QStringLiteral("Connection of T/C with Cold Junction Compensation")},
        {65111, QStringLiteral("Connection of Two 2-Wire Resistance Sensors")},
        // The descriptions of the input ranges, after " Rnn  ".
        {65112, QStringLiteral("Resistance Sensor (0 to 400 ohm) without Linearization")},
        {65113, QStringLiteral("Resistance Sensor (0 to 4000 ohm) without Linearization")},
        {65114, QStringLiteral("Potentiometer (Total Resistance 40 to 400 ohm)")},
        {65115, QStringLiteral("Potentiometer (Total Resistance 400 to 4000 ohm)")},
        {65116, QStringLiteral("Voltage Sensor (-15 až 60 mV) without Linearization")},
        {65117, QStringLiteral("Difference of Two RTD's (total resistance 400 ohm)")},
        {65118, QStringLiteral("Difference of Two RTD's (total resistance 4000 ohm)")},
        {65119, QStringLiteral("Pt100 (-200 to 850 °C) with Linearization")},
        // Hints of the main window.
        {65120, QStringLiteral(" Load Configuration from File ")},
        {65121, QStringLiteral(" Save Configuration to File ")},
        {65122, QStringLiteral(" Select Printer and Printer Setup ")},
        {65123, QStringLiteral(" Print Configuration ")},
        {65124, QStringLiteral(" Linearization and Cold Junction Compensation Setup ")},
        {65125, QStringLiteral(" Transmitter Communication Parameters Setup ")},
        {65126, QStringLiteral(" Limit comparator 1 switching polarity. ")},
        {65127, QStringLiteral(" Limit comparator 2 switching polarity. ")},
        // The monitoring graph.
        {65140, QStringLiteral("Do you really want to erase the graph?")},
        // Hints of the main window and the about box.
        {65147, QStringLiteral(" View Window About Application ")},
        {65148, QStringLiteral(" Send e-mail to %1 ")},
        {65149, QStringLiteral(" Connect to web server %1 ")},
        {65150, QStringLiteral(" Read Configuration from Transmitter ")},
        {65151, QStringLiteral(" Write Configuration to Transmitter ")},
        // The maker's links.
        {65165, QStringLiteral("Do you want to send e-mail to %1 now?")},
        {65166, QStringLiteral("Do you want to connect to %1 now?")},
        // Monitoring.
        {65180, QStringLiteral("Do you really want to erase records in window?")},
        {65181, QStringLiteral("The log file '%1' cannot be opened; records go to the window only.")},
        {65182, QStringLiteral("Do you really want to stop the monitoring mode?")},
        // The descriptions of the input ranges, continued.
        {65183, QStringLiteral("Potentiometer (Total Resistance 0.4 to 25 kohm)")},
        {65184, QStringLiteral("Customer Linearization for RTD (0 to 400 ohm)")},
        {65185, QStringLiteral("Customer Linearization for RTD (0 to 4000 ohm)")},
        {65186, QStringLiteral("Customer Linearization for Potentiometer (40 to 400 ohm)")},
        {65187, QStringLiteral("Customer Linearization for Potentiometer (400 to 4000 ohm)")},
        {65188, QStringLiteral("Customer Linearization for Other Voltage Sensor (Thermocouple)")},
        {65189, QStringLiteral("Customer Linearization for Difference of Two RTD's (400 ohm)")},
        {65190, QStringLiteral("Customer Linearization for Difference of Two RTD's (4000 ohm)")},
        // The descriptions of the output ranges.
        {65191, QStringLiteral("current output 4 to 20 mA")},
        {65192, QStringLiteral("current output 0 to 20 mA")},
        {65193, QStringLiteral("voltage output 0 to 10 V")},
        // The unit of slot 0 and of an unknown code.
        {65194, QStringLiteral("none")},
        // Start-up.
        {65195, QStringLiteral("This Qt cannot convert texts of the Windows-1250 code page, in which configuration files "
                               "and transmitters keep their texts. Install a Qt built with ICU.")},
        // The sensor-specific page of the linearisation window.
        {65200, QStringLiteral("Attention! Value %1 is bigger than upper limit selected input range %2.")},
        {65201, QStringLiteral("Sensor-Specific Constants")},
        // Linearisation files.
        {65202, QStringLiteral("Data was not loaded - wrong file format.")},
        {65203, QStringLiteral("Data was not loaded - unknown file format.")},
        {65204, QStringLiteral("Try later version or contact your supplier.")},
        {65205, QStringLiteral("Data was not loaded, file contains data for another input range ")},
        {65206, QStringLiteral("\r\n Error in the Section: [%1].")},
        {65207, QStringLiteral("Configuration was not loaded, file: '%1' not found.")},
        {65208, QStringLiteral("Data was not loaded, cannot open file: '%1'.")},
        {65209, QStringLiteral("Data were not saved, cannot open file: '%1'.")},
        // The descriptions of the input ranges, continued.
        {65210, QStringLiteral("Pt500 (-200 to 850 °C) with Linearization")},
        {65211, QStringLiteral("Pt1000 (-200 to 850 °C) with Linearization")},
        {65212, QStringLiteral("Ni100 (-60 to 250 °C) with Linearization")},
        {65213, QStringLiteral("Ni1000 (-60 to 250 °C) with Linearization")},
        {65214, QStringLiteral("Thermocouple \"J\" (-200 to 1000 °C) with Linearization")},
        {65215, QStringLiteral("Thermocouple \"K\" (-200 to 1300 °C) with Linearization")},
        {65216, QStringLiteral("Thermocouple \"N\" (-200 to 1300 °C) with Linearization")},
        {65217, QStringLiteral("Thermocouple \"R\" (-50 to 1700 °C) with Linearization")},
        {65218, QStringLiteral("Thermocouple \"S\" (-50 to 1700 °C) with Linearization")},
        {65219, QStringLiteral("Thermocouple \"T\" (-250 to 400 °C) with Linearization")},
        {65220, QStringLiteral("Thermocouple \"B\" (0 to 1800 °C) with Linearization from 50°C")},
        {65221, QStringLiteral("Thermocouple \"E\" (-200 to 800 °C) with Linearization")},
        {65222, QStringLiteral("Thermocouple \"L\" (-200 to 900 °C) with Linearization")},
        {65223, QStringLiteral("Current Input -15 to 60 µA")},
        {65224, QStringLiteral("Current Input -150 to 600 µA")},
        {65225, QStringLiteral("Current Input -1500 to 6000 µA")},
        {65226, QStringLiteral("Current Input -6 to 24 mA")},
        {65227, QStringLiteral("Current Input -15 to 60 mA")},
        {65228, QStringLiteral("Voltage Input -250 to 1000 mV")},
        {65229, QStringLiteral("Voltage Input -2.5 to 10 V")},
        // Help.
        {65230, QStringLiteral("The help file %1 was not found.")},
        {65240, QStringLiteral("version  ")},
        {65241, QStringLiteral("Customer Setup Program for Q7731 and Q7842 Transmitters")},
        // The settings file.
        {65252, QStringLiteral("The settings cannot be saved in the file '%1' (%2). They stay as they were.")},
        // The interface languages, each named in its own language, and the
        // warning of the language list.
        {65129, QStringLiteral("Česky")},
        {65130, QStringLiteral("English")},
        {65131, QStringLiteral("France")},
        {65132, QStringLiteral("Deutsch")},
        {65133, QStringLiteral("Po Polski")},
        {65134, QStringLiteral("Slovensky")},
        {65135, QStringLiteral("Espanol")},
        {65253, QStringLiteral("Change of language will be applied after application restart!")},
        {65281, QStringLiteral("tavro02en.hlp")},
    };
    // The function-local static is built on the first call and lives until the program ends. Every
    // caller gets the same vector, so references into it stay valid.
    return texts;
}

// The id lookup that BuiltInText uses, so that a text is found without a scan of the whole list on
// every call.
const QHash<int, QString>& EnglishTexts()
{
    // The lambda runs once, on the first call, to fill the const static. C++ initialises a
    // function-local static only once, even if several threads call here at the same time.
    static const QHash<int, QString> texts = [] {
        // A local hash is filled and returned, because the static itself is const and cannot be
        // filled in place.
        QHash<int, QString> byId;
        // QHash::insert replaces the value of an id already present, so when an id appears twice,
        // the later entry's text is the one BuiltInText returns. BuiltInTextIds would still list
        // that id twice.
        for (const TBuiltInText& t : BuiltInTexts())
            byId.insert(t.id, t.text);
        // Returned by value into the static's initialiser, where the hash is moved or its copy
        // elided.
        return byId;
    }();
    // The hash is never changed after it is built, so it matches the list for the whole run.
    return texts;
}

// The numbers of the placeholders QString::arg fills (%1 to %99, %L1 ...).
QSet<int> Placeholders(const QString& text)
{
    // Static so the pattern is compiled once. It matches a percent sign, an optional L, then one
    // or two digits. "%1" gives 1 and "%L2" gives 2. "%123" matches only "%12" and gives 12. "%
    // of" matches nothing, so in "higher than %1 % of input range" only 1 is found.
    static const QRegularExpression placeholder(QStringLiteral("%L?([0-9]{1,2})"));
    // A set, so the order of the placeholders and any repeats are dropped. "%2 then %1" and "%1
    // then %2" both give {1, 2}, and "%1 and %1" gives {1}.
    QSet<int> numbers;
    // globalMatch walks the matches left to right without overlap, and captured(1) is just the
    // digits, which toInt turns into the number. In "\r\n Error in the Section: [%1]." the one
    // match gives 1.
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        numbers.insert(match.captured(1).toInt());
    // An empty set when the text has no placeholder, including the empty text that BuiltInText
    // gives for an unknown id.
    return numbers;
}
} // namespace

// The text callers show: the installed module's translation when it is usable, otherwise the
// English built-in text. For an id that is neither in the module nor built in, the result is an
// empty QString.
QString ProgramText(int id)
{
    // Read even when a module is installed, because it is both the fallback and the reference for
    // the placeholder check below.
    const QString english = BuiltInText(id);
    // Without an installed module, the English text is returned at once, and no placeholder sets
    // are built.
    if (const TLanguageModule* module = InstalledLanguageModule()) {
        // A text that asks for other values than the program gives would
        // show a placeholder or lose a value.
        const std::optional<QString> text = module->Text(id);
        // Both sets must be equal. Take 64886, "cca  %1 to %2 %3", which gives {1, 2, 3}. A
        // translation "ca. %1 bis %2" gives {1, 2}, so the English text is returned. A translation
        // "%3: %1 bis %2" also gives {1, 2, 3} and is accepted, since the order does not matter.
        // For an id with no built-in text, the English set is empty, so a module text without
        // placeholders is used.
        if (text && Placeholders(*text) == Placeholders(english))
            return *text;
    }
    // Reached when no module is installed, when the module has no non-empty text for the id, or
    // when the placeholder sets differ.
    return english;
}

// The English text alone, whatever module is installed. LanguageName relies on this so that each
// language's name stays the built-in one.
QString BuiltInText(int id)
{
    // QHash::value returns an empty QString for an id not in the list and adds no entry, so an
    // unknown id does not grow the hash.
    return EnglishTexts().value(id);
}

// Every id in the built-in list, in the list's own order rather than sorted, and with a repeated
// id listed as often as it is given.
std::vector<int> BuiltInTextIds()
{
    // Filled fresh on each call; the caller owns the vector it gets.
    std::vector<int> ids;
    // Walks the vector rather than the hash, so the order matches the list. Hash iteration order
    // is unspecified, and a hash would report a repeated id only once.
    for (const TBuiltInText& t : BuiltInTexts())
        ids.push_back(t.id);
    // The count equals the number of entries in the list.
    return ids;
}
