/*
 * Holds the main German and English texts as a sparse list of ids and words, and turns that list
 * at compile time into the dense kMainTexts array that Texts::LangText indexes. The static_assert
 * after the list stops the build when an id repeats, comes out of order or reaches kMainTextCount
 * (819). A new entry must therefore take an unused id below 819, in its ascending place. Ids the
 * list skips, such as 2 to 9 or 18 and 19, keep empty texts in both languages. Entry 262 is empty
 * in English on purpose, so LangText gives an empty string there too.
 */
#include "core/text_table.h"

namespace flow {

namespace {

// Line breaks are single '\r'. Item lists of combo boxes, check lists and grid headers are one
// comma text of quoted items (written as raw strings). Texts that end in a blank or ": " are
// prefixes that the caller completes. The trailing names say which control shows a text where
// that is not obvious from the words.
// clang-format off
constexpr TextEntry kEntries[] = {
    // Application title and main window caption prefix (the sensor type name follows).
    {0, "Monitor", "Monitor"},
    {1, "Monitor für Flow-Sensor Typ ", "Monitor for Flow Sensor Type "},

    // Commands: caption at the even id, hint at the odd id.
    {10, "START", "START"},
    {11, "Messung starten", "Start measuring"},
    {12, "STOP", "STOP"},
    {13, "Messung anhalten", "Stop measuring"},
    {14, "RESET USB", "RESET USB"},
    {15, "Schnittstellen neu suchen und die erste gefundene öffnen", "Search the interfaces again and open the first one found"},
    {16, "RESET", "RESET"},
    {17, "Sensor neu starten", "Restart the sensor"},
    {20, "IDENT", "IDENT"},
    {21, "Identifikation des Sensors lesen", "Read the identification of the sensor"},
    {22, "LÖSCHEN", "CLEAR"},
    {23, "Alle Messwerte löschen", "Delete all measured values"},
    {24, "MONITOR", "MONITOR"},
    {25, "Zwischen Monitor und Tabelle umschalten", "Switch between monitor and table"},
    {26, "ENDE", "CLOSE"},
    {27, "Programm beenden", "Close the program"},
    {28, "AUTO", "AUTO"},
    {29, "Automatischer Nullpunktabgleich durch den Sensor selbst", "Adjustment to zero automatically by sensor itself"},
    {32, "Lesen", "Read"},
    {33, "lesen der Parameter aus dem Sensor", "Read the parameters from the sensor"},
    {34, "Schreiben", "Write"},
    {35, "schreiben der Parameter in den Sensor", "Write the parameters into the sensor"},
    {36, "Standard", "Standard"},
    {37, "Standardwerte laden (der Sensor wird nicht verändert)", "Load the standard values (the sensor is not changed)"},
    {38, "RESET VOL", "RESET VOL"},
    {39, "Volumenzähler des Sensors zurücksetzen", "Reset the volume counter of the sensor"},
    {40, "SET", "SET"},
    {41, "Offset setzen auf .. ", "Set offset with .. "},
    {42, "Vergleichen", "Verify"},
    {43, "Parameter im Sensor mit den angezeigten Werten vergleichen", "Compare the parameters in the sensor with the values shown"},
    {44, "GET", "GET"},
    {45, "Nullpunkt-Offset lesen", "read zero offset"},
    {46, "Power", "Power"},
    {47, "Spannungsversorgung des Sensors ein-/ ausschalten", "Switch On/ Off Power Supply for Sensor"},
    {48, "REL", "REL"},
    {49, "Nullpunkt-Offset verschieben um ..", "move zero offset with .."},

    // Menus.
    {50, "Datei", "File"},
    {51, "Export Excel", "Export Excel"},
    {52, "Export Text", "Export Text"},
    {53, "Import Excel", "Import Excel"},
    {54, "Import Text", "Import Text"},
    {55, "Programm beenden", "End of Programm"},
    {56, "Messen", "Measuring"},
    {57, "START", "START"},
    {58, "STOP", "STOP"},
    {59, "Volumen zurücksetzen", "Reset Volume"},
    {60, "Sensor neu starten", "Restart Sensor"},
    {61, "Log-Datei", "Log File"},
    {62, "Ansicht", "View"},
    {63, "Aktualisierung", "Refresh"},
    {64, "Mode wechseln", "Change Mode"},
    {65, "Schnittstelle", "Interface"},
    {66, "Schnittstelle wählen", "Select Interface"},
    {67, "Reset USB", "Reset USB"},
    {68, "Optionen", "Options"},
    {69, "Sprache", "Language"},
    {70, "Deutsch/ German", "Deutsch/ German"},
    {71, "Englisch/ English", "Englisch/ English"},
    {72, "Version", "Version"},
    {73, "Kalibriertest", "Test for Calibration"},
    {74, "Boot-Modus", "Boot Mode"},
    {75, "Firmware (Intel-HEX-Datei) in den Sensor laden", "Download a firmware (Intel HEX file) into the sensor"}, // ALDownload hint
    {76, "Download", "Download"},
    {77, " Zyklus", " Cycle"},
    {78, " Zyklen", " Cycles"},
    {79, "Statusmeldungen", "Messages"},
    {80, "Datenüberlauf", "Data Overflow"},
    {81, "Messung beenden", "Stop Measuring"},
    {82, "Überschreiben (Roll over)", "Roll over"},
    {83, "Messung neu starten", "Restart Measuring"},
    {84, "Messwerte anzeigen", "Show Measuring Values"},
    {85, "Durchfluss 1", "Flow 1"},
    {86, "Temperatur", "Temperature"},
    {90, "Standardabweichung", "Standard Deviation"},
    {92, "Durchfluss 2", "Flow 2"},
    {95, "Diagramm", "Diagram"},

    // Monitor page and settings page.
    {98, "Messintervall", "Measuring Interval"}, // CBMeasTime label
    {99, R"~("10 ms","20 ms","50 ms","100 ms","200 ms","500 ms","1 s","2 s","5 s","10 s","20 s","1 min")~", R"~("10 ms","20 ms","50 ms","100 ms","200 ms","500 ms","1 s","2 s","5 s","10 s","20 s","1 min")~"},
    {100, "Vollausschlag der Durchflussachse", "Full scale of the flow axis"}, // EMaxFlow hint
    {101, "Vollausschlag der Achse der Standardabweichung [ps]", "Full scale of the standard deviation axis [ps]"}, // EMaxStDev hint
    {103, "Nullpunkt autom.", "Zero Point autom."},
    {104, "Durchfluss", "Flow"},
    {105, "StdAbw [ps]", "StDev [ps]"},
    {106, "Fehler", "Error"},
    {107, "Einheit Durchfluss", "Unit for Flow"},
    {108, "Hilfe", "Help"},
    {109, "Dokumente", "Documents"},
    {110, "Excel-Datei importieren", "Import Excel File"},             // OpenDialog1
    {111, "Excel-Datei exportieren", "Export Excel File"},             // SaveDialog1
    {112, "Textdatei importieren", "Import Text File"},                // OpenDialog2
    {113, "Textdatei speichern", "Save Text File"},                    // SaveDialog2
    {114, "Konfigurationsdatei öffnen", "Open Configuration File"},    // OpenDialog4
    {115, "Konfigurationsdatei speichern", "Save Configuration File"}, // SaveDialog4
    {116, "Intel-Hex-Dateien (*.hex);;Alle Dateien (*)", "Intel Hex files (*.hex);;All files (*)"},
    {117, "[ Strg+E ]", "[ Ctrl+E ]"},
    {118, "inkl. Kalibrierwerte", "incl. Calibration Values"},
    {119, "Kalibrierwerte beim Schreiben/ Lesen/ Vergleichen einbeziehen", "Calibration values included during writing/ reading/ verifying"},
    {120, "Identifikation", "Identification"}, // TSIdent
    {121, "Monitor", "Monitor"},               // TSMonitor
    {122, "Tabelle", "Table"},                 // TSTable
    {123, "Einstellungen", "Settings"},        // TSSet
    {124, "Öffnen", "Open"},
    {125, "Parameter aus Datei laden", "Load Parameters from File"},
    {126, "Speichern", "Save"},
    {127, "Parameter in Datei speichern", "Save Parameters in File"},
    {128, "Ausgänge", "Outputs"},                                  // TSOut1, TSOut2
    {129, "Temperatur / Durchfluss", "Temperature / Flow"},        // TTFlow
    {130, "Spezial", "Special"},                                   // TTSpecial
    {131, "Kalibrierung", "Calibration"},                          // TSCal
    {132, "Positiv", "Positive"},
    {133, "Negativ", "Negative"},
    {134, R"~("Durchfluss gemessen","Durchfluss real")~", R"~("Flow Meas","Flow Real")~"},
    {135, "Positive Tabelle in die negative kopieren", "Copy the positive table over the negative one"}, // BTF_LinSamePos
    {136, "Negative Tabelle in die positive kopieren", "Copy the negative table over the positive one"}, // BTF_LinSameNeg
    {137, "Durchfluss, 0.. ", "Flow, 0.. "},
    {138, "Tabellen nach dem gemessenen Durchfluss sortieren", "Sort the tables by the measured flow"}, // BTF_LinTabSort
    {139, "Serielles Protokoll des Sensors:\rDialog: der Monitor fordert jeden Messwert einzeln an\rAuto Typ n: der Sensor sendet seine Messwerte selbstständig im eingestellten Intervall\rDer Monitor erkennt den Modus bei START.", "Serial protocol of the sensor:\rDialog: the monitor requests every measured value\rAuto Type n: the sensor sends its measured values by itself at the set interval\rThe monitor detects the mode at START."},
    {140, "Der Wert im Menü: Ansicht -> Diagramm -> Aktualisierung -> Zyklen ist zu hoch. \rEventuell tritt eine Zeitüberschreitung der Schnittstelle auf (max. 1s).", "The Value in Menu: View -> Diagram -> Refresh -> Cycles is to high. \rMaybe a time out of interface could occur (max. 1s)."},
    {141, "Die Einstellungen im Sensor werden jetzt überschrieben.\rFortfahren?", "Settings in sensor will be overwitten now.\rContinue?"},
    {142, "Die Einstellungen im Sensor, einschließlich der KALIBRIERWERTE, werden jetzt überschrieben.\rFortfahren?", "Settings in sensor, including CALIBRATION VALUES, will be overwitten now.\rContinue?"},
    {143, "Protokoll", "Protocol"}, // CBSerialModeDialog label
    {144, "Protokolltyp der Messdaten im Dialogbetrieb", "Protocol type of the measuring data in dialog mode"},
    {145, R"~("Dialog Typ 1","Dialog Typ 2","Dialog Typ 3","Dialog Typ 4","Dialog Typ 5","Dialog Typ 9","Dialog Typ 10","Dialog Typ 11")~", R"~("Dialog Type 1","Dialog Type 2","Dialog Type 3","Dialog Type 4","Dialog Type 5","Dialog Type 9","Dialog Type 10","Dialog Type 11")~"},
    {146, R"~("Dialog Typ 11")~", R"~("Dialog Type 11")~"}, // CBSerialModeDialog, float-valued types
    {147, "Volumen Auto-Reset", "Volume Auto Reset"},  // ChBVolAutoReset
    {148, "Sensor: Versorgung ein", "Sensor: Power on"},
    {149, "Sensor: Versorgung aus", "Sensor: Power off"},
    {150, "Volumenzähler bei jeder Anforderung zurücksetzen (Dialog Typ 9, 10, 11)", "Reset the volume counter with every request (Dialog Type 9, 10, 11)"},
    {151, "Variablen für Auto Protokoll 11 auswählen", "Select the variables of Auto Protocol 11"}, // BTserVarSelection hint
    {152, "Sortieren", "Sort"}, // BTF_LinTabSort
    {155, R"~("1 (AUS)","2","4","8","16","32","64","125","250","500","1000","2000","4000","8000","16000")~", R"~("1 (OFF)","2","4","8","16","32","64","125","250","500","1000","2000","4000","8000","16000")~"},
    {156, "Mittelung", "Averaging"}, // CBF_FlowAvg label
    {157, "Anzahl der Messungen, über die der Durchfluss gemittelt wird", "Count of measurings over which the flow is averaged"},
    {158, "gleitend", "floating"}, // ChBF_FlowAvg
    {159, "Gleitender Mittelwert des Durchflusses", "Floating average of the flow"},
    {160, "Auto Protokoll 11: Auswahl", "Auto Protocol 11: Selection"}, // BTserVarSelection

    // Identification page.
    {161, R"~("Geräteadr.","Sensor-ID","Serie","Subtyp","Modell","Software","Hardware","SN","Applikation","Parameter","Param.-Größe","Variablen","M0Tab CH1","M0Tab CH2","Bootloader","Boot-Version","Boot-Typ","MCU-Typ")~", R"~("Device Addr","Sensor ID","Series","Sub Type","Model","Software","Hardware","SN","Application","Parameters","Param. Size","Variables","M0Tab CH1","M0Tab CH2","Boot Loader","Boot Version","Boot Type","MCU Type")~"},
    {162, "GET", "GET"},                                         // BTGetIdent
    {163, "Identifikation über den Bootloader aus dem EEPROM des Sensors lesen", "Read the identification from the EEPROM of the sensor through its boot loader"},
    {164, "SET", "SET"},                                         // BTSetIdent
    {165, "Identifikation in das EEPROM des Sensors schreiben", "Write the identification into the EEPROM of the sensor"},
    {166, "CmdIdent", "CmdIdent"},                               // BTCmdIdent
    {167, "Identifikation mit dem Ident-Kommando lesen (ohne Bootloader)", "Read the identification with the ident command (without boot loader)"},
    {168, "Setzen", "Set"},                                      // BTSetDevAddress
    {169, "Neue RS485-Adresse in den Sensor schreiben", "Write the new RS485 address into the sensor"},
    {170, "Sensortyp oder Firmwareversion weicht von den aktuellen Einstellungen des Monitors ab!\rPassende Version übernehmen?", "Type of sensor or version of firmware different from current settings of monitor!\rApply correct version?"},
    {171, "Unbekannter Typ: %2.2d / Subtyp: %2.2d / Firmware: V%d.%2.2d / Modell: %2.2d", "Unknown Type: %2.2d / Subtype: %2.2d / Firmware: V%d.%2.2d / Model: %2.2d"},
    {172, "Die Software im Sensor unterstützt keine genaue Identifikation.\rBitte im Menü Version prüfen, ob es eine passende Variante gibt, und diese von Hand auswählen.", "The software in sensor does not support a precise identification.\rPlease check the menu Version for a suitable variant and select it manually."},
    {173, "Geräteadresse", "Device Address"},              // LDevAddress
    {174, "RS485 Adresse", "RS485 Address"},               // GBDevAddress
    {175, "Geräteadresse setzen: ", "Set Device Address: "}, // status label of BTSetDevAddress
    {176, "Leider ist kein Bild des Sensors verfügbar", "Sorry, An image of sensor is not available"},
    {177, "Notizfeld", "Scratch Pad"},
    {178, "freier Text, max. 32 Zeichen", "free text, max. 32 characters"},
    {179, "Neue Adresse", "New Address"},                         // CBNewDevAddress
    {180, "Neue RS485-Adresse des Sensors", "New RS485 address of the sensor"},
    {181, "RS485-Adresse des Sensors, mit dem der Monitor arbeitet", "RS485 address of the sensor the monitor talks to"}, // CBDevAddress, CBDevAddress2

    // Boot page.
    {190, "Boot-Modus", "Boot Mode"},
    {192, "Ident", "Ident"},
    {193, "Ping", "Ping"},
    {194, "Neustart", "Restart"},
    {196, "BATCH Download", "BATCH Download"},
    {197, "Löschen", "Delete"},
    {198, "Lesen", "Read"},
    {199, "Vergleichen", "Verify"},
    {200, "Schreiben", "Write"},
    {201, "Hex Import", "Hex Import"},
    {202, "Hex Export", "Hex Export"},
    {203, "Start Boot", "Start Boot"},
    {204, "Adressbereich", "Address Range"},
    {205, "Bootsektor", "Boot Sector"},
    {206, "Speicher", "Memory"},
    {207, "Reduz. Programmierung", "Fast Programming"},
    {208, "Programmierung nur im Bereich 0 .. 6FFF", "Programming in range 0 .. 6FFF only"},
    {210, "HEX-Datei öffnen", "Open HEX File"},
    {211, "Intel Hex (*.hex)|*.hex|Alle Dateien (*.*)|*.*", "Intel Hex (*.hex)|*.hex|All Files (*.*)|*.*"},
    {212, "HEX-Datei schreiben", "Write HEX File"},
    {213, "Inkompatibel: Typ %2.2d, Subtyp %2.2d, Firmware V%d.%2.2d", "Inkompatible: Type %2.2d, Subtype %2.2d, Firmware V%d.%2.2d"},

    // Table page: help button and the lines of the help memo, one per log column.
    {220, "Hinweise zu den Daten", "Notes to Data"},
    {221, "date, time: Datum und Uhrzeit des Empfangs (Uhr des PC)", "date, time: date and time of receipt (clock of the PC)"},
    {222, "flow, flow1: Durchfluss (Kanal 1) in µl/s", "flow, flow1: flow (channel 1) in µl/s"},
    {223, "Hilfe EIN", "Help ON"},
    {224, "Hilfe AUS", "Help OFF"},
    {225, "flow2: Durchfluss Kanal 2 in µl/s", "flow2: flow of channel 2 in µl/s"},
    {226, "flow_f: Durchfluss als Gleitkommawert in µl/s", "flow_f: flow as floating point value in µl/s"},
    {227, "temp_k: Temperatur in °C (127.75 = keine Temperatur)", "temp_k: temperature in °C (127.75 = no temperature)"},
    {228, "ferror, ferror1, ferror2: Fehlerbits des Durchflusses (hex), Bit 7 = Durchfluss ungültig", "ferror, ferror1, ferror2: error bits of the flow (hex), bit 7 = flow not valid"},
    {229, "gerror: allgemeine Fehlerbits des Geräts (hex)", "gerror: general error bits of the device (hex)"},
    {230, "fwarning: Warnbits des Durchflusses (hex)", "fwarning: warning bits of the flow (hex)"},
    {231, "mode: Betriebsart des Sensors (hex)", "mode: operating mode of the sensor (hex)"},
    {232, "time_b: Laufzeit rückwärts in ps", "time_b: transit time backward in ps"},
    {233, "time_f: Laufzeit vorwärts in ps", "time_f: transit time forward in ps"},
    {234, "time_b_1 .. time_b_3: Laufzeiten rückwärts der Treffer 1 bis 3 in ps", "time_b_1 .. time_b_3: transit times backward of hits 1 to 3 in ps"},
    {235, "time_f_1 .. time_f_3: Laufzeiten vorwärts der Treffer 1 bis 3 in ps", "time_f_1 .. time_f_3: transit times forward of hits 1 to 3 in ps"},
    {236, "tdiff: resultierende Laufzeitdifferenz in ps", "tdiff: resulting time difference in ps"},
    {237, "fdev: Standardabweichung der Laufzeit in ps", "fdev: standard deviation of the transit time in ps"},
    {238, "vol: Volumenzähler in µl", "vol: volume counter in µl"},
    {239, "vol_f: Volumen als Gleitkommawert in µl", "vol_f: volume as floating point value in µl"},
    {240, "mtime: Messzeit in Takten von 16 µs (62500 pro Sekunde)", "mtime: measuring time in ticks of 16 µs (62500 per second)"},
    {241, "daca: DAC-Wert A (Triggerschwelle)", "daca: DAC value A (trigger threshold)"},
    {242, "dacb: DAC-Wert B (Verstärkung)", "dacb: DAC value B (gain)"},
    {243, "curr1: Stromausgang 1 in 0.01 mA", "curr1: current output 1 in 0.01 mA"},
    {244, "curr2: Ausgang 2 in 0.01 mA (Frequenzausgang: 0.01 kHz)", "curr2: output 2 in 0.01 mA (frequency output: 0.01 kHz)"},
    {245, "state: Gerätezustand (hex), Bit 7 und 5 = Durchflusswerte ungültig", "state: device state (hex), bits 7 and 5 = flow values not valid"},
    {246, "io_flags: Bits der Ein- und Ausgänge", "io_flags: bits of the inputs and outputs"},
    {247, "frame_seq: laufende Nummer des Datensatzes vom Sensor", "frame_seq: sequence number of the record from the sensor"},
    {248, "Protokoll 11: die weiteren Spalten tragen die Kürzel der gewählten Variablen", "Protocol 11: the further columns carry the abbreviations of the selected variables"},

    // Results and errors of operations.
    {250, "alles okay", "okay, has been done successfully"},
    {251, "Keine freie Schnittstelle COMx/ USB", "No free interface COMx/ USB"},
    {252, "Fehler beim Öffnen der Schnittstelle ", "Error during opening interface "},
    {253, "Handle der Schnittstelle ungültig", "Handle of interface not valid"},
    {254, "Senden des Telegramms fehlgeschlagen!", "Sending of frame failed!"},
    {255, "Keine oder unvollständige Antwort!", "No or uncompleted answer!"},
    {256, "Adresse falsch", "Address wrong"},
    {257, "ACK falsch", "ACK wrong"},
    {258, "Kommando falsch", "Command wrong"},
    {259, "Abgebrochen", "Cancelled"},
    {260, "Ping: ", "Ping: "},
    {261, "Auto-Modus ", "Auto Mode "},
    // English failure summaries end with the operation's label alone.
    {262, "FEHLER", ""},
    {263, "Es wurden keine Daten vom Sensor gelesen!", "No data have been read from sensor!"},
    {264, "Lese Daten ...", "Read data ..."},
    {265, "Synchronisiere auf Startbyte...", "Synchronize to StartByte..."},
    {266, "Pufferüberlauf ...", "Buffer Overflow ..."},
    {267, "Datenspeicher voll (32000 Werte), Messung abgebrochen", "Data storage overfilled (32000 items), measuring cancelled"},
    {268, "Neustart: ", "Restart: "},
    {269, "Datenspeicher voll (32000 Werte), Daten werden überschrieben (roll over)", "Data storage overfilled (32000 items), data will be overwritten (roll over)"},
    {270, "Datenspeicher voll (32000 Werte), Messung wird neu gestartet", "Data storage overfilled (32000 items), restart measuring"},
    {271, "FEHLER: Daten nicht gültig! \rNeue Daten laden oder Standardwerte aktivieren!", "ERROR: Data not valid! \rReload new data or activate standard data!"},
    {272, "Start Boot: ", "Start Boot: "},
    {273, "Lese Code: ", "Lese Code: "},
    {274, "Prüfsumme falsch", "Checksum wrong"},
    {275, "Parameter lesen: ", "Read Parameters: "},
    {276, "Lösche Code: ", "Erase Code: "},
    {277, "Schreibe Code: ", "Write Code: "},
    {278, "Vergleiche Code: ", "Verify Code: "},
    {279, "Parameter schreiben: ", "Write Parameters: "},
    {283, "Der Sensortyp passt nicht zur Parameterdatei!", "Type of sensor does not match file of parameters!"},
    {284, "Messdaten: ", "Measuring Data: "},
    {285, "Schreibe in Datei ", "Write in File "},
    {286, "Datei ist schreibgeschützt ", "File is write protected "},
    {287, "Excel-Export: ", "Excel-Export: "},
    {288, "E/A-Fehler aufgetreten ", "I/O-Error occured "},
    {289, "Excel-Import: ", "Excel-Import: "},
    {290, "Lese aus Datei ", "Read from file "},
    {291, "Datei nicht gefunden ", "Can´t find file "},
    {292, "Datei kann nicht geöffnet werden ", "Can´t open file "},
    {293, "Daten mit Fehlern gelesen", "Read data with failures"},
    {294, "Text-Export: ", "Text-Export: "},
    {295, "Text-Import: ", "Text-Import: "},
    {296, "Parameter exportieren: ", "Export Parameters: "},
    {297, "Parameter importieren: ", "Import Parameters: "},
    {298, "Dateiformat ungültig", "Format of file not valid"},
    {299, "Adresse zu hoch: %4.4x", "Address too high: %4.4x"},
    {300, "Boot Ident: ", "Boot Ident: "},
    {301, "SW-Typ: %2.2x / Version: %2.2x / Boot-Adresse: %2.2x%2.2x / MCU-Typ: %3d / Sonstige: ", "SW-Type: %2.2x / Version: %2.2x / Boot-Address: %2.2x%2.2x / MCU-Type: %3d / Other: "},
    {302, "von %4.4x bis %4.4x, ", "from %4.4x to %4.4x, "},
    {303, "Lese SRAM: ", "Read SRAM: "},
    {304, "Lese EEPROM: ", "Read EEPROM: "},
    {305, "Unzulässiger Aufruf! Adressen prüfen!", "Illegal call! Check addresses!"},
    {306, "Schreibe SRAM: ", "Write SRAM: "},
    {307, "Schreibe EEPROM: ", "Write EEPROM: "},
    {308, "Lösche SRAM: ", "Erase SRAM: "},
    {309, "Lösche EEPROM: ", "Erase EEPROM: "},
    {310, "Unzulässiger Aufruf!", "Illegal call!"},
    {311, "Vergleiche SRAM: ", "Verify SRAM: "},
    {312, "Vergleiche EEPROM: ", "Verify EEPROM: "},
    {313, "Daten falsch an Adresse %4.4x", "Data not correct at address %4.4x"},
    {316, "HEX-Import: ", "HEX-Import: "},
    {317, "HEX-Export: ", "HEX-Export: "},
    {318, "Konfiguration gelesen aus Datei: ", "Read Configuration from File: "},
    {319, "Fehler beim Lesen aus Konfigurationsdatei: ", "Error occured during reading from Configuration File: "},
    {320, "Download: HEX-Datei geladen", "Download: Hexfile loaded"},
    {321, "Download: Codespeicher gelöscht", "Download: Code Memory cleared"},
    {322, "Download: alle Codesegmente geschrieben", "Download: all Code Segments written"},
    {323, "Download: alle Codesegmente verglichen", "Download: all Code Segments verified"},
    {324, "Download: Alles wurde erfolgreich erledigt. Herzlichen Glückwunsch!", "Download: Everything has been done succesfully. Congratulations!"},
    {325, "Lese Daten ..., CRC ist falsch!", "Read data ..., CRC is wrong!"},
    {326, "Volumen zurücksetzen: ", "Reset Volume: "},
    {327, "Lese Ident: ", "Read Ident: "},
    {328, "Schreibe Ident: ", "Write Ident: "},
    {329, "bitte warten ...", "please wait ..."},
    {330, "BERICHT", "REPORT"},
    {331, "Dateiname: ", "Filename: "},
    {332, "aufgezeichnet am: %s / Zeit: %s", "recorded on: %s / Zeit: %s"},
    {333, "Identifikation", "Identification"},
    {334, "Messdaten", "Measuring Data"},
    {335, "Sensortyp oder Firmwareversion ist inkompatibel mit der aktuellen Einstellung des Monitors\rBitte das richtige Gerät/ die richtige Version wählen (Menü/Option/Version..)!", "Type of sensor or version of firmware is inkompatibel with current setting of monitor\rPlease select correct device/ version (Menu/Option/Version..)!"},
    {336, "Download: Diese HEX-Datei ist vermutlich eine Parameterdatei und keine Datei für den Download einer Firmware.\rTrotzdem fortfahren?", "Download: This HEX-file is likely a parameter file and not a correct file for downloading a firmware.\rAre you sure to continue?"},
    {337, "Log-Datei: ", "Log File: "},
    {338, "Parameter vergleichen: ", "Verify Parameters: "},
    {340, "Statusmeldungen", "Messages"},
    {341, "ENTF: Liste löschen\rESC: Schließen", "DEL: Delete Listbox\rESC: Close"},
    {342, "Es sind mehr als 10000 Meldungen im Statusfeld. Bitte löschen!", "There are more then 10000 messages in the status field. Please clear it!"},
    {343, "Statusfeld wurde gelöscht!", "Status field was cleared!"},

    // Page TTSpecial: signal search (M0).
    {349, "M0: Signalsuche", "M0: Signal Search"},
    {350, "Anzahl", "Count"},                                   // EM0_ct
    {351, "M0: Anzahl der Messungen", "M0: count of measurings"},
    {352, "Anzahl/ Zyklus", "Count/ Cycle"},                    // EM0_cycct
    {353, "M0: Anzahl der Messungen pro Zyklus", "M0: count of measurings per cycle"},
    {354, "Trigger [DAC]", "Trigger [DAC]"},                    // EM0_trig
    {355, "M0: Triggerschwelle in DAC-Schritten", "M0: trigger threshold in DAC steps"},
    {356, "Erwartete Zeit [µs]", "Expected Time [µs]"},         // EM0_expec_time
    {357, "M0: erwartete Signalzeit", "M0: expected signal time"},
    {358, "Toleranz [µs]", "Tolerance [µs]"},                   // EM0_tol_time
    {359, "M0: maximale Toleranz der Zeitmessung", "M0: maximum tolerance of the time measurement"},
    {360, "Anzahl gültig", "Valid Count"},                      // EM0_limit_ct_ok
    {361, "M0: Anzahl der gültigen Messungen", "M0: count of valid measurings"},
    {362, "Verst.-Schritt [DAC]", "Gain Step [DAC]"},           // EM0_gain_step
    {363, "M0: Verstärkungsschritt der Signalsuche", "M0: gain step of the signal search"},
    {364, "Min. Verst. [DAC]", "Min. Gain [DAC]"},              // EM0_min_gain
    {365, "M0: minimale Verstärkung", "M0: minimum gain"},
    {366, "Max. Verst. [DAC]", "Max. Gain [DAC]"},              // EM0_max_gain
    {367, "M0: maximale Verstärkung", "M0: maximum gain"},
    {368, "Diff.-Grenze [ps]", "Diff. Limit [ps]"},             // EM0_diff_limit
    {369, "M0: Zeitdifferenz, ab der Ketten unterschieden werden", "M0: time difference needed to tell chains apart"},
    {370, "Fehlerzähler-Grenze", "Error Count Limit"},          // EM0_err_ct_limit
    {371, "M0: maximale Anzahl der Suchzyklen in den Modi M02/M03", "M0: maximum count of search cycles in modes M02/M03"},
    {372, "Min. Kette [DAC]", "Min. Chain [DAC]"},              // EM0_chain_min
    {373, "M0: minimale Kettenlänge", "M0: minimum chain length"},
    {374, "Ketten-Diff. [DAC]", "Chain Diff. [DAC]"},           // EM0_gain_chain_diff
    {375, "M0: maximale Verstärkungsdifferenz in der gewählten Kette", "M0: maximum gain difference in the selected chain"},
    {376, "Periodentol. [ps]", "Period Tol. [ps]"},             // EM0_PerTol
    {377, "M0: Toleranz der Periode der Burstwellen", "M0: tolerance of the period of the burst waves"},
    {378, "Zusatzverst. [0.01 dB]", "Gain Add [0.01 dB]"},      // EM0_gain_add
    {379, "Zusätzlicher Verstärkungsoffset des Vorpeaks in DAC-Schritten (0.01 dB)", "Additional gain offset of the pre-peak in DAC steps (0.01 dB)"},

    // Page TTSpecial: measuring cycle (M1), measuring, temperature.
    {380, "Anzahl", "Count"},                                   // EM1_ct
    {381, "M1: Anzahl der Messungen", "M1: count of measurings"},
    {382, "Anzahl/ Zyklus", "Count/ Cycle"},                    // EM1_cycct
    {383, "M1: Anzahl der Messungen pro Zyklus", "M1: count of measurings per cycle"},
    {384, "Tol. min. [µs]", "Tol. min. [µs]"},                  // EM1_tol_time_min
    {385, "M1: minimale Toleranz der Zeitmessung", "M1: minimum tolerance of the time measurement"},
    {386, "Tol. max. [µs]", "Tol. max. [µs]"},                  // EM1_tol_time_max
    {387, "M1: maximale Toleranz der Zeitmessung", "M1: maximum tolerance of the time measurement"},
    {388, "Anzahl gültig", "Valid Count"},                      // EM1_limit_ct_ok
    {389, "M1: Anzahl der gültigen Messungen", "M1: count of valid measurings"},
    {390, "Testzyklen", "Test Cycles"},                         // EM1_TestCt
    {391, "M1: Zyklen bis zum Testlauf im Modus M10", "M1: cycles until the test run in mode M10"},
    {392, "Fehlerzeit [s]", "Error Time [s]"},                  // EM1_error_time
    {393, "M1: Zeit bis zur neuen Suche nach Signalverlust", "M1: time until a new search after loss of signal"},
    {394, "Treffer", "Hits"},                                   // EM_hits
    {395, "Anzahl der Treffer (1 .. 3)", "Count of hits (1 .. 3)"},
    {396, "Burst", "Burst"},                                    // EM_Burst
    {397, "Anzahl der Burstimpulse", "Count of burst pulses"},
    {398, "Gesperrte Treffer", "Inhibited Hits"},               // EM_DynCtHit
    {399, "Anzahl der gesperrten Treffer (0 = keine)", "Count of inhibited hits (0 = none)"},
    {400, "Startverzögerung [ms]", "Start Delay [ms]"},         // EM_TimeStartDelay
    {401, "Mindestdauer einer einzelnen Zeitmessung", "Minimum time of a single time measurement"},
    {402, "Zeitfenster [µs]", "Time Window [µs]"},              // EM_DelVal1
    {403, "Zeitfenster nach dem gesendeten Impuls", "Time window after the sent pulse"},
    {404, "Offset Sperre [µs]", "Inhibit Offset [µs]"},         // EM_DynOff
    {405, "Offset der Treffersperre", "Offset of the hit inhibition"},
    {406, "M1: Messzyklus", "M1: Measuring Cycle"},
    {407, "Messung", "Measuring"},
    {408, "Temp.-Intervall [s]", "Temp. Interval [s]"},         // ET_Time
    {409, "Intervall der Temperaturmessung", "Interval of the temperature measurement"},
    {410, "Temp.-Fehlergrenze", "Temp. Error Limit"},           // ET_err_limit
    {411, "Anzahl der Versuche der Temperaturmessung bis zum Fehler", "Attempts of temperature measurement before an error"},

    // Page TSOut1 (integer-valued sensor types).
    {412, R"~("AUS","Durchfluss -> Strom","Durchfluss -> Impuls","Temperatur -> Strom","Signalzeit -> Strom")~", R"~("OFF","Flow -> Current","Flow -> Pulse","Temperature -> Current","Signal Time -> Current")~"},
    {413, "Zuordnung des Ausgangs", "Assignment of the output"}, // CBC1_Config, CBC2_Config
    {414, "4-20 mA", "4-20 mA"},                                 // ChBC1_4mA, ChBC2_4mA
    {415, "Bereich 4-20 mA (sonst 0-20 mA)", "Range 4-20 mA (else 0-20 mA)"},
    {416, "Grenze 20 mA", "Limit 20 mA"},                        // ChBC1_Limit20mA, ChBC2_Limit20mA
    {417, "Ausgang auf 20 mA begrenzen", "Limit the output to 20 mA"},
    {418, "Test", "Test"},                                       // ChBC1_Test, ChBC2_Test
    {419, "Teststrom ausgeben", "Output the test current"},
    {420, "Durchfluss min.", "Flow min."},
    {421, "Durchfluss am Ausgang bei 0/4mA, ± ..", "Flow at output of 0/4mA, ± .."},
    {422, "Durchfluss max.", "Flow max."},
    {423, "Durchfluss am Ausgang bei 20mA, ± ..", "Flow at output of 20mA, ± .."},
    {424, "Test [mA]", "Test [mA]"},                             // EC1_Test, EC2_Test, EC1_Test2
    {425, "Teststrom des Ausgangs, 0 .. 22 mA", "Test current of the output, 0 .. 22 mA"},
    {426, "Gerätefehler [mA]", "Device Error [mA]"},             // EC_DevErr, EC1_DevErr2
    {427, "Ausgangsstrom bei einem Gerätefehler", "Output current at a device fault"},
    {428, "Messfehler [mA]", "Meas. Error [mA]"},                // EC_MeasErr, EC1_MeasErr2
    {429, "Ausgangsstrom bei einem Messfehler", "Output current at a measuring error"},
    {430, "Impulsvolumen [ml]", "Pulse Volume [ml]"},            // EC_PulseVol
    {431, "Volumen pro Ausgangsimpuls", "Volume per output pulse"},
    {432, "Impulsbreite [ms]", "Pulse Width [ms]"},              // EC_PulseWidth
    {433, "Breite eines Ausgangsimpulses", "Width of an output pulse"},
    {434, "Temp. min. [°C]", "Temp. min. [°C]"},                 // EC_TempMin
    {435, "Temperatur bei 0/4 mA", "Temperature at 0/4 mA"},
    {436, "Temp. max. [°C]", "Temp. max. [°C]"},                 // EC_TempMax
    {437, "Temperatur bei 20 mA", "Temperature at 20 mA"},
    {438, "Zeit min. [µs]", "Time min. [µs]"},                   // EC_TimeMin
    {439, "Signalzeit bei 0/4 mA", "Signal time at 0/4 mA"},
    {440, "Zeit max. [µs]", "Time max. [µs]"},                   // EC_TimeMax
    {441, "Signalzeit bei 20 mA", "Signal time at 20 mA"},
    {442, "Intervall [ms]", "Interval [ms]"},                    // EG_SerialTime, EG_SerialTime2
    {443, "Intervall der automatischen seriellen Ausgabe", "Interval of the automatic serial output"},

    // Page TTFlow (temperature and flow).
    {444, "Test: Durchfluss", "Test: Flow"},
    {445, "Durchfluss, der statt des gemessenen ausgegeben wird, ± ..", "Flow output instead of the measured one, ± .."},
    {446, "Testdurchfluss ausschalten", "Switch the test flow off"}, // BTF_flowtest
    {447, "AUS", "OFF"},
    {448, "Temp.-Koeff. [ppm/K]", "Temp. Coeff. [ppm/K]"},       // ET_Coeff
    {449, "Koeffizient der Temperaturkompensation", "Temperature compensation coefficient"},
    {450, "Ref.-Temp. [°C]", "Ref. Temp. [°C]"},                 // ET_Ref
    {451, "Bezugstemperatur der Kompensation", "Reference temperature of the compensation"},
    {452, "Temp.-Koeff. 2 [ppm/K]", "Temp. Coeff. 2 [ppm/K]"},   // ET_Coeff2
    {453, "Koeffizient 2 der Temperaturkompensation", "Temperature compensation coefficient 2"},
    {454, "Ref.-Temp. 2 [°C]", "Ref. Temp. 2 [°C]"},             // ET_Ref2
    {455, "Bezugstemperatur 2", "Reference temperature 2"},
    {456, "Temp. min. [°C]", "Temp. min. [°C]"},                 // ET_Min
    {457, "Niedrigste zulässige Temperatur", "Lowest allowed temperature"},
    {458, "Temp. max. [°C]", "Temp. max. [°C]"},                 // ET_Max
    {459, "Höchste zulässige Temperatur", "Highest allowed temperature"},
    {460, "Faktor", "Factor"},                                   // EF_Factor
    {461, "Korrekturfaktor des Durchflusses", "Correction factor of the flow"},
    {462, "Fehlerzeit [s]", "Error Time [s]"},                   // EF_error_time
    {463, "Zeit bis zur Fehlermeldung nach Signalverlust", "Time until an error is signalled after loss of signal"},
    {464, "Abgleichzeit [s]", "Adjust Time [s]"},                // EF_ZeroCalAvgTime
    {465, "Mittelungszeit des Nullpunktabgleichs", "Averaging time of the zero adjust"},

    // Page TSCal (calibration) and the general measuring parameters.
    {466, "Geometriefaktor", "Geo Factor"},                      // EF_geo_factor
    {467, "Geometrischer Faktor", "Geometric factor"},
    {468, "Referenzzeit [µs]", "Ref. Time [µs]"},                // EF_RefTime
    {469, "Referenzzeit", "Reference time"},
    {470, "Exponent", "Exponent"},                               // LF_exponent
    {471, "Exponent der Referenzzeit", "Exponent of the reference time"},
    {472, "Zeitoffset [ps]", "Time Offset [ps]"},                // EM_time_offset
    {473, "Nullpunktkompensation der Zeitmessung", "Zero compensation of the time measurement"},
    {474, "Volumenzeit [ms]", "Volume Time [ms]"},               // EG_VolTime
    {475, "Zeitintervall der Volumenberechnung", "Time interval of the volume calculation"},
    {476, "Max. Überschussvol. [ml]", "Max. Surplus Vol. [ml]"}, // EC_PulseVolMax
    {477, "Überschussvolumen bei der Impulsausgabe bis zur Warnung", "Surplus volume during pulse output until a warning"},
    {478, "Initzeit [s]", "Init Time [s]"},                      // EG_InitTime
    {479, "Wartezeit nach einem Neustart", "Waiting time after a restart"},
    {480, "Eingangszeit [ms]", "Input Time [ms]"},               // EG_ExtInTime
    {481, "Minimale Signaldauer am Steuereingang", "Minimum signal time at the control input"},
    {482, "Temp.-Mittelung", "Temp. Averaging"},                 // CBT_avg label
    {483, R"~("0 (AUS)","2","4","8","16","32","64")~", R"~("0 (OFF)","2","4","8","16","32","64")~"},
    {484, "Ausgang 1", "Output 1"},
    {485, "Ausgang 2", "Output 2"},
    {486, "Temperatur", "Temperature"},
    {487, "Achtung: Falsche Werte auf dieser Seite können dazu führen, dass der Sensor falsch oder gar nicht mehr misst!", "Attention: wrong values on this page can make the sensor measure wrongly or not at all!"},
    {488, "Konfiguration", "Configuration"},                     // CLBG_Config0 label
    {489, R"~("Berechnung der Abweichung","Linearisierung Durchfluss","Berechnung Volumen","Dynamischer Erwartungsbereich","Mittelung Durchfluss","Zyklischer Verstärkungstest","neg. Volumen","Volumen + neg. Durchfluss")~", R"~("Calculation of Deviation","Linearization of Flow","Calculation of Volume","Dynamic Expected Range","Averaging Flow","Cyclical Gain Test","neg. Volume","Volume + neg. Flow")~"},
    {490, "Konfigurationsschalter der Messung", "Configuration switches of the measurement"},
    {491, "Aktive Messkanäle", "Active measuring channels"},     // CLBM_Channel hint
    {492, "Burstfrequenz", "Burst Frequency"},                   // CBM_BurstFrq label
    {493, "Frequenz der Burstimpulse", "Frequency of the burst pulses"},
    {494, "TDC-Zeitlimit", "TDC Time-out"},                      // CBM_TDCTimeOut label
    {495, "Zeitüberschreitung der Zeitmessung", "Time-out of the time measurement"},
    {496, R"~("AUS","Temp. Medium","Temp. Platine")~", R"~("OFF","Temp. Media","Temp. Board")~"},
    {497, R"~("Nullpunktkalibrierung: L statisch")~", R"~("Zero Calibration: L static")~"},
    {498, "Temperaturmessung", "Temperature Measurement"},       // CBT_Config label
    {499, "Temperaturmessung: aus, Medium oder Platine", "Temperature measurement: off, medium or board"},
    {500, "Kanäle", "Channels"},                                 // CLBM_Channel label
    {501, "Konfigurationsschalter 2", "Configuration switches 2"}, // CLBG_Config1 hint
    {502, "Allgemein", "General"},                               // GBGeneral
    {503, "Volumen", "Volume"},                                  // GBSpecVol
    {506, R"~("2 MHz","4 MHz")~", R"~("2 MHz","4 MHz")~"},
    {509, R"~("CH1","CH2","CH3","CH4")~", R"~("CH1","CH2","CH3","CH4")~"},
    {510, "Nullpunktabgleich: ", "Zero Adjust: "},
    {511, R"~("AUS","Durchfluss -> Strom","Teststrom")~", R"~("OFF","Flow -> Current","Test Current")~"},
    {512, "Serielle Ausgabe", "Serial Output"},                  // CBG_SerialConfig label
    {513, R"~("Dialog","Auto Typ 1","Auto Typ 2","Auto Typ 3","Auto Typ 4","Auto Typ 5")~", R"~("Dialog","Auto Type 1","Auto Type 2","Auto Type 3","Auto Type 4","Auto Type 5")~"},
    {514, "Protokoll der seriellen Ausgabe", "Protocol of the serial output"},
    {515, R"~("32µs","128µs","512µs","2048µs")~", R"~("32µs","128µs","512µs","2048µs")~"},

    // Zero point.
    {516, "Nullpunkt", "Zero Point"},                             // GBZeroPoint
    {517, "Nullpunkt-Offset lesen: ", "Get Zero Offset: "},
    {518, "Im automatischen seriellen Modus ist keine Antwort möglich", "No answer possible in auto serial mode"},
    {519, "Offset", "Offset"},                                    // EAbsOffset
    {520, "Wert für SET und REL", "Value for SET and REL"},
    {521, "Float", "Float"},                                      // ChBZeroFloat
    {522, "Nullpunktwert als Gleitkommazahl senden", "Send the zero value as floating point number"},

    // Output calibration values of the parameter block (page TSCal).
    {523, "Kal. 0mA", "Cal. 0mA"},                                // EC1_Cal0mA, EC2_Cal0mA
    {524, "Kalibrierwert für 0 mA (0 kHz) in DAC-Schritten", "Calibration value for 0 mA (0 kHz) in DAC counts"},
    {525, "Kal. 20mA", "Cal. 20mA"},                              // EC1_Cal20mA, EC2_Cal20mA
    {526, "Kalibrierwert für 20 mA (20 kHz) in DAC-Schritten", "Calibration value for 20 mA (20 kHz) in DAC counts"},
    {527, "Nur die Linearisierungstabelle in den Sensor schreiben", "Write only the linearisation table into the sensor"},       // BTSetCalTab
    {528, "Nur die Durchflusskalibrierung in den Sensor schreiben", "Write only the flow calibration into the sensor"},         // BTSetCalFlow
    {529, "Nur die Kalibrierwerte der Ausgänge in den Sensor schreiben", "Write only the calibration values of the outputs into the sensor"}, // BTSetCalCurr
    {530, "Temporäre Kalibrierwerte dauerhaft in den Sensor schreiben", "Write the temporary calibration values permanently into the sensor"}, // BTSetCalCurrT
    {531, "Linearisierung", "Linearisation"},
    {532, "Fester Nullpunktabgleich", "Fix Zero Adjust"},
    {533, "Feste Nullpunktkorrektur des Durchflusses, ± ..", "Fixed zero correction of the flow, ± .."},
    {534, "Nullpunkt setzen (autom.): ", "Set Zero (autom.): "},
    {535, "Nullpunkt setzen (direkt): ", "Set Zero (directly): "},
    {536, "Temporärer Kalibrierwert für 0 mA (0 kHz), vom Sensor sofort verwendet", "Temporary calibration value for 0 mA (0 kHz), used by the sensor at once"},    // EC1_Cal0mAT, EC2_Cal0mAT
    {537, "Temporärer Kalibrierwert für 20 mA (20 kHz), vom Sensor sofort verwendet", "Temporary calibration value for 20 mA (20 kHz), used by the sensor at once"}, // EC1_Cal20mAT, EC2_Cal20mAT

    // Page TSOut2 (float-valued sensor types).
    {538, R"~("AUS","Durchfluss -> Frequenz","Testfrequenz")~", R"~("OFF","Flow -> Frequency","Test Frequency")~"},
    {539, "Stromausgang", "Current Output"},
    {540, "Frequenzausgang", "Frequency Output"},
    {541, "Test [kHz]", "Test [kHz]"},                            // EC2_Test2
    {542, "Testfrequenz des Ausgangs, 0 .. 20 kHz", "Test frequency of the output, 0 .. 20 kHz"},
    {543, "Gerätefehler [kHz]", "Device Error [kHz]"},            // EC2_DevErr2
    {544, "Ausgangsfrequenz bei einem Gerätefehler", "Output frequency at a device fault"},
    {545, "Messfehler [kHz]", "Meas. Error [kHz]"},               // EC2_MeasErr2
    {546, "Ausgangsfrequenz bei einem Messfehler", "Output frequency at a measuring error"},
    {547, "Bereich des Stromausgangs; Klick schaltet um", "Range of the current output; click to change"},       // PanC1_4mA2
    {548, "Begrenzung des Stromausgangs; Klick schaltet um", "Limit of the current output; click to change"},    // PanC1_Limit20mA2
    {549, "Schaltausgang", "Switching Output"},                   // GBSwTest and the switching output group
    {550, "Funktion", "Function"},                                // CBSw_Config, CBIn_Config labels
    {551, "Funktion des Steuereingangs", "Function of the control input"},
    {552, "Durchfluss am Ausgang bei 0kHz, ± ..", "Flow at output of 0kHz, ± .."},
    {553, "Durchfluss am Ausgang bei 20kHz, ± ..", "Flow at output of 20kHz, ± .."},
    {554, "Funktion des Schaltausgangs", "Function of the switching output"},
    {555, R"~("fest L","fest H","Durchflussschalter","Volumendosierung")~", R"~("fix L","fix H","Flow Switch","Volume Dosing")~"},
    {556, "Durchfluss ein", "Flow on"},
    {557, "Durchflussschwelle zum Einschalten, ± ..", "Flow threshold for switching on, ± .."},
    {558, "Durchfluss aus", "Flow off"},
    {559, "Durchflussschwelle zum Ausschalten, ± ..", "Flow threshold for switching off, ± .."},
    {560, "Volumen", "Volume"},
    {561, "Volumenschwelle der Dosierung, 0 ..", "Volume threshold of the dosing, 0 .."},
    {562, "Pegel ein/ aus", "Level on/ off"},                     // PanSw_Invert
    {563, "Pegel im ein- und ausgeschalteten Zustand; Klick invertiert", "Level in the on and off state; click to invert"},
    {564, "Messfehler", "Meas. Error"},                           // PanSw_MeasErr
    {565, "Pegel bei einem Messfehler; Klick schaltet um", "Level at a measuring error; click to change"},
    {566, R"~("???","0","0,5","1","1,5","2")~", R"~("???","0","0.5","1","1.5","2")~"},
    {567, "Gerätefehler", "Device Error"},                        // PanSw_DevErr
    {568, "Pegel bei einem Gerätefehler; Klick schaltet um", "Level at a device fault; click to change"},
    {569, "Ausgangstyp", "Output Type"},                          // CBSwType, CBSwTypeTest label
    {570, "Typ des Schaltausgangs", "Type of the switching output"},
    {571, "Zuordnung des Frequenzausgangs", "Assignment of the frequency output"}, // CBC2_Config2
    {572, "Zuordnung des Stromausgangs", "Assignment of the current output"},      // CBC1_Config2
    {573, "Protokoll der seriellen Ausgabe: Dialog oder Auto Typ 11", "Protocol of the serial output: Dialog or Auto Type 11"}, // CBG_SerialConfig2
    {574, "Variablen Auto Typ 11", "Variables Auto Type 11"},     // StGSetP11
    {575, "Variablen, die im automatischen Protokoll 11 gesendet werden", "Variables sent in the automatic protocol 11"},
    {576, "Kalibrierung der Ausgänge", "Output Calibration"},
    {577, "Durchflusskalibrierung", "Flow Calibration"},
    {578, R"~("AUS","Nullpunktabgleich Durchfluss","Volumen zurücksetzen","Neustart")~", R"~("OFF","Flow Zero Adjust","Reset Volume","Restart")~"},
    {579, "Steuereingang", "Control Input"},
    {581, "Die Schwankung des Durchflusses ist zu groß!", "Flatness of flow is too high!"},
    {582, "Der Durchfluss ist zu hoch!", "Flow is too high!"},
    {583, "Fehler: Die angeschlossene Schnittstelle unterstützt diese Funktion nicht!", "Error: Connected Interface Device doesn´t support this function!"},
    {584, "USB: E/A-Fehler", "USB: I/O Error"},

    // Converter power and test input (page TSUSBConv).
    {585, "Versorgung Sensor", "Sensor Power Supply"},            // ChBPowerUCX907
    {586, "Spannungsversorgung des Sensors über den Konverter schalten", "Switch the power supply of the sensor through the converter"},
    {587, "Testeingang", "Test Input"},                           // PanTestInput
    {588, "Testeingang H oder L; Klick schaltet um", "Test input H or L; click to change"},
    {589, "Impulszeit [ms]", "Pulse Time [ms]"},                  // ETestInputTime
    {590, "Max. Durchfluss", "Max. Flow"},
    {591, "Größter Durchflussoffset, den der Nullpunktabgleich annimmt, 0 ..", "Largest flow offset accepted by the zero adjust, 0 .."},
    {592, "Länge des Testimpulses (TEST)", "Length of the test pulse (TEST)"},
    {593, "TEST", "TEST"},                                        // ALTestInput
    {594, "Einen L-Impuls auf den Testeingang geben", "Send a low pulse to the test input"},

    // Temporary output calibration and switching output test (page TSTestCal).
    {595, "Pegel des Schaltausgangs im Test; Klick schaltet um", "Level of the switching output under test; click to change"}, // PanSw_Test
    {596, "Typ des Schaltausgangs im Test", "Type of the switching output under test"},                                          // CBSwTypeTest
    {597, "Fehler beim Schreiben des EEPROM", "EEPROM Writing Fault"},
    {598, "Messfehler, kein Durchflusswert verfügbar", "Measuring error, no flow value available"},
    {599, R"~("PNP","NPN","Gegentakt")~", R"~("PNP","NPN","push pull")~"},
    {600, "Testeingang: ", "Test Input: "},
    {601, "Lese Kal.: ", "Read Cal: "},
    {602, "Schreibe Kal.: ", "Write Cal: "},
    {603, "Temporäre Kalibrierwerte aus dem Sensor lesen", "Read the temporary calibration values from the sensor"},
    {604, "Temporäre Kalibrierwerte in den Sensor schreiben", "Write the temporary calibration values into the sensor"},
    {605, "GET", "GET"},
    {606, "SET", "SET"},
    {607, "Test [mA]", "Test [mA]"},                              // ETestCurr1, ETestCurr2
    {608, "Teststrom des Ausgangs, 0 .. 22 mA", "Test current of the output, 0 .. 22 mA"},
    {609, "Kal. 0mA", "Cal. 0mA"},                                // EC1_Cal0mAT, EC2_Cal0mAT
    {610, "Kal. 20mA", "Cal. 20mA"},                              // EC1_Cal20mAT, EC2_Cal20mAT
    {611, "Gemessen [mA]", "Measured [mA]"},                      // ECalOutMeas1, ECalOutMeas2
    {612, "Am Ausgang gemessener Wert, 0 .. 25", "Value measured at the output, 0 .. 25"},
    {613, "Erwarteten Kalibrierwert Min berechnen (bei Teststrom 0.1mA bzw. bei Testfrequenz 0.1kHz)", "Calculate expected Calibration Value Min (at Test Current 0.1mA resp. at Test Frequency 0.1kHz)"},
    {614, "Erwarteten Kalibrierwert Max berechnen (bei Teststrom 20mA bzw. bei Testfrequenz 20kHz)", "Calculate expected Calibration Value Max (at Test Current 20mA resp. at Test Frequency 20kHz)"},
    {615, "Test [kHz]", "Test [kHz]"},
    {616, "Testfrequenz des Ausgangs, 0 .. 22 kHz", "Test frequency of the output, 0 .. 22 kHz"},
    {617, "Gemessen [kHz]", "Measured [kHz]"},
    {618, "mA", "mA"},
    {619, "kHz", "kHz"},
    {620, "FEHLER: Datei mit Standardwerten wurde nicht gefunden, Starteinstellungen werden geladen.", "ERROR: File with default values has not been found, load start settings."},
    {621, "Schleichmengenunterdr.", "Creeping Flow Suppr."},
    {622, "Durchfluss um Null, der unterdrückt wird, 0 ..", "Flow around zero that is suppressed, 0 .."},
    {623, "Testwert 0.1 ausgeben und schreiben", "Output the test value 0.1 and write it"}, // BTtmpSetCalOut01_1, BTtmpSetCalOut01_2
    {624, "Testwert 20 ausgeben und schreiben", "Output the test value 20 and write it"},   // BTtmpSetCalOut20_1, BTtmpSetCalOut20_2
    {625, "Kalibrierwert um eins ändern und schreiben", "Step the calibration value by one and write it"}, // UDtmpSetCalOut*
    {626, "Test Kal.", "Test Cal"},                               // TSTestCal

    // Monitor settings: selection of the variables of protocol 11.
    {627, "Monitor-Einstellungen", "Monitor Settings"},
    {628, "Gewählte Variable in diesen Platz übernehmen", "Put the chosen variable into this slot"}, // PanSelP11_Var0 .. 7
    {629, "STANDARD", "STANDARD"},                                // BTP11Standard
    {630, "Standardauswahl der Variablen einstellen", "Select the standard variables"},
    {631, "In Einstellungen übernehmen", "Transfer to Settings"},
    {632, "Aus Einstellungen holen", "Get from Settings"},
    {633, "Gewählte Variablen in die Parameter (Seite Einstellungen) übernehmen", "Copy the selected variables into the parameters (page Settings)"},
    {634, "Variablen aus den Parametern (Seite Einstellungen) holen", "Take the variables from the parameters (page Settings)"},
    {635, "Verfügbare Variablen", "Available Variables"},         // StGSelectP11
    {636, "Gewählte Variablen", "Selected Variables"},
    {640, R"~("Dialog","Auto Typ 11")~", R"~("Dialog","Auto Type 11")~"},

    // The sensor's memory: firmware files refused before an erase.
    {650, "keine Endezeile (:00000001FF), die Datei ist unvollständig; nichts gelöscht: ", "no end-of-file record (:00000001FF), the file is incomplete; nothing erased: "},
    {651, "keine Daten für den Codebereich %4.4X..%4.4X; nichts gelöscht: ", "no data for the code range %4.4X..%4.4X; nothing erased: "},
    {652, "die Datei enthält den Parameterblock %4.4X..%4.4X nicht vollständig", "the file does not hold the whole parameter block %4.4X..%4.4X"},
    {653, "der Wert bei %4.4X ist keine endliche Zahl (NaN oder unendlich); nichts geschrieben", "the value at %4.4X is not a finite number (NaN or infinite); nothing written"},

    // What a write has left in the sensor's memory when it ended early, and what to do.
    {654, "Der Speicher des Sensors ist unverändert.", "The sensor's memory is unchanged."},
    {655, "Der Speicher des Sensors ist unverändert, aber der Bootloader läuft noch: Sensor neu starten (Seite Boot, Restart) oder aus- und einschalten.", "The sensor's memory is unchanged, but its boot loader still runs: restart the sensor (boot page, Restart) or switch it off and on."},
    {656, "Der Parameterblock im Sensor ist unvollständig (gelöscht oder teilweise geschrieben), der Bootloader läuft noch: Parameter erneut schreiben.", "The parameter block in the sensor is incomplete (erased or partly written), its boot loader still runs: write the parameters again."},
    {657, "Der Parameterblock im Sensor ist vollständig geschrieben, aber der Bootloader läuft noch: Sensor neu starten (Seite Boot, Restart) oder aus- und einschalten.", "The parameter block in the sensor is written completely, but its boot loader still runs: restart the sensor (boot page, Restart) or switch it off and on."},
    {658, "Der Parameterblock im Sensor ist vollständig geschrieben, der Sensor wurde neu gestartet.", "The parameter block in the sensor is written completely, and the sensor was restarted."},
    {659, "Die Firmware im Sensor ist unvollständig (gelöscht oder teilweise geschrieben), der Bootloader läuft noch: Firmware erneut laden, bevor der Sensor ausgeschaltet wird.", "The firmware in the sensor is incomplete (erased or partly written), its boot loader still runs: download the firmware again before the sensor is switched off."},
    {662, "Der Bereich %4.4X..%4.4X im Sensor ist womöglich nur teilweise geschrieben oder gelöscht: erneut schreiben.", "The range %4.4X..%4.4X in the sensor may be written or erased only in part: write it again."},
    {663, "angehalten, %4.4X..%4.4X nicht bearbeitet", "stopped, %4.4X..%4.4X left undone"},
    {664, "Unterbrochen: das Schreiben der Parameter wird noch beendet (erneutes Strg+C bricht sofort ab).", "Interrupted: the parameter write is completed first (Ctrl+C again abandons it at once)."},
    {665, "Unterbrochen: das Schreiben endet nach dem laufenden Block (erneutes Strg+C bricht sofort ab).", "Interrupted: the write stops after the block in hand (Ctrl+C again abandons it at once)."},
    {666, "Die Firmware im Sensor ist vollständig geschrieben, aber der Bootloader läuft noch: Sensor neu starten (Seite Boot, Restart) oder aus- und einschalten.", "The firmware in the sensor is written completely, but its boot loader still runs: restart the sensor (boot page, Restart) or switch it off and on."},
    {667, "Die Firmware im Sensor ist vollständig geschrieben, der Sensor wurde neu gestartet.", "The firmware in the sensor is written completely, and the sensor was restarted."},

    // Workbooks: why one was refused, and the legacy format on export.
    {670, "keine Arbeitsmappe (.xlsx, .ods oder .xls)", "not a workbook (.xlsx, .ods or .xls)"},
    {671, "die Arbeitsmappe oder ein Teil davon ist zu groß", "the workbook or one of its parts is too large"},
    {672, "die Tabelle hat zu viele Zellen", "the sheet has too many cells"},
    {673, "eine Zelle liegt außerhalb der Tabellengrenzen", "a cell lies beyond the sheet limits"},
    {674, "gemeinsame Zeichenketten fehlen", "shared strings are missing"},
    {675, "die Datei ist beschädigt oder unvollständig", "the file is damaged or truncated"},
    {676, "Das alte Format .xls wird als .xlsx geschrieben: ", "The legacy format .xls is written as .xlsx: "},
    {677, "nur %lld von %lld Zeilen gelesen, die Tabelle ist voll", "only %lld of %lld rows were read, the table is full"},
    {678, "Zeichen, die eine Textdatei nicht fassen kann (als \"?\" geschrieben), in Zelle ", "characters a text file cannot hold (written as \"?\") in cell "},

    // Type table and briefing tools (pages TSTypeOfSensor and TSImage).
    {680, "Typliste", "Type List"},                               // TSTypeOfSensor
    {681, "Bild", "Image"},                                       // TSImage
    {682, "Lesen Datei", "Read File"},                            // BTTReadToSFile
    {683, "Typtabelle aus einer Datei lesen", "Read the type table from a file"},
    {684, "Schreiben Datei", "Write File"},                       // BTTWriteToSFile
    {685, "Typtabelle in eine Datei schreiben", "Write the type table to a file"},
    {686, "Lesen HW-Text", "Read HW Text"},                       // BTIdReadHWText
    {687, "Hardwarenamen aus einer HWIDENT-Datei im Programmverzeichnis lesen", "Read the hardware names from a HWIDENT file in the program directory"},
    {688, "Lesen Text", "Read Text"},                             // BTIdReadText
    {689, "Briefing aus einer Textdatei in IMG lesen", "Read a briefing from a text file in IMG"},
    {690, "Gezeigtes Briefing als Textdatei nach IMG_SRC schreiben", "Write the shown briefing as a text file into IMG_SRC"}, // BTIdExport
    {691, "Briefings und Bilder der Typliste von IMG_SRC nach IMG kopieren", "Copy the briefings and pictures of the type list from IMG_SRC to IMG"}, // BTSetBriefImgDir
    {692, "Standardwertdateien der Typliste von PARDEF_SRC nach PARDEF kopieren", "Copy the default value files of the type list from PARDEF_SRC to PARDEF"}, // BTSetParDefDir
    {693, "Alle Dateien in IMG löschen", "Delete every file in IMG"},             // BTDelBriefImgDir
    {694, "Alle Dateien in PARDEF löschen", "Delete every file in PARDEF"},       // BTDelDefParDir
    {695, "USB Konv.", "USB Conv"},                               // TSUSBConv

    // Diagram picture (File menu).
    {700, "Diagramm als Bild speichern", "Save Diagram as Picture"}, // MISaveDiagram
    {701, "PNG-Bilder (*.png);;SVG-Grafiken (*.svg)", "PNG pictures (*.png);;SVG drawings (*.svg)"},
    {702, "Diagrammbild: ", "Diagram picture: "},
    {703, "gespeichert in ", "saved in "},
    {704, "kann nicht geschrieben werden: ", "cannot be written: "},

    // What screen readers say of controls and diagrams that show no words of their own.
    {710, "Nummer des Briefings in der Arbeitsmappe", "Number of the briefing in the workbook"}, // EIdItem
    {711, "Wert um einen Schritt erhöhen", "Raise the value by one step"}, // Up
    {712, "Wert um einen Schritt senken", "Lower the value by one step"},  // Down
    {713, "Kurven: ", "Curves: "},
    {714, "keine", "none"},
    {715, "Durchflussachse ±", "Flow axis ±"},
    {716, "Achse der Standardabweichung 0 bis ", "Standard deviation axis 0 to "},
    {717, "Messwerte im Bild: ", "Records shown: "},
    {718, "M0-Diagramm", "M0 Diagram"},

    // Closing the window while the sensor is written.
    {719, "Der Sensor wird gerade beschrieben. Ein Abbruch ließe seinen Speicher halb beschrieben; das Programm schließt daher erst, wenn die Übertragung beendet ist. Dann schließen?",
     "The sensor is being written. Stopping now would leave its memory half-written, so the program closes once the transfer has ended. Close then?"},

    // Pages and values the window explains.
    {730, "Kal. dauerhaft speichern", "Store Cal. permanently"}, // BTSetCalCurrT
    {731, "diese Seite gibt es nur im Mode ", "this page is only open in the mode "},
    {732, " oder ", " or "},
    {733, "diese Seite gehört nicht zum gewählten Sensortyp", "this page does not belong to the selected sensor type"},
    {734, "Von der Seite angepasst: ", "Adjusted by the page: "},

    // The line trace: every byte exchanged with the sensor, written to a file.
    {735, "Leitung mitschreiben", "Trace the Line"}, // MITrace
    {736, "Leitung mitschreiben in Datei", "Trace the Line into File"},
    {737, "Mitschrift der Leitung: ", "Line trace: "},
    {738, "Mitschrift der Leitung beendet: ", "Line trace ended: "},
    {739, "Mitschrift der Leitung nicht möglich: ", "Line trace cannot be written: "},

    // flowmon download: the firmware in the sensor is erased first.
    {740, "Der Download löscht zuerst die Firmware im Sensor. Fortfahren? [j/N] ",
     "The download first erases the firmware in the sensor. Go on? [y/N] "},
    {741, "Der Download löscht die Firmware im Sensor: ohne Terminal für die Frage nur mit --yes",
     "The download erases the firmware in the sensor: without a terminal to ask, only with --yes"},

    // Live data out to an MQTT broker.
    {770, "MQTT: verbunden mit ", "MQTT: connected to "},
    {771, "MQTT: Broker nicht erreichbar, die Messwerte warten: ", "MQTT: broker not reachable, the records wait: "},
    {772, "MQTT: der Broker weist Benutzername oder Passwort ab: ", "MQTT: the broker refused the user name or password: "},
    {773, "MQTT: der Broker weist die Verbindung ab: ", "MQTT: the broker refused the connection: "},
    {774, "MQTT: Verbindung verloren, die Messwerte warten: ", "MQTT: connection lost, the records wait: "},
    {775, "MQTT: Warteschlange voll, älteste Messwerte verworfen: ", "MQTT: queue full, oldest records dropped: "},
    {776, "MQTT: keine Broker-Adresse der Form mqtt://host[:port] oder mqtts://host[:port]: ", "MQTT: not a broker address of the form mqtt://host[:port] or mqtts://host[:port]: "},
    {777, "MQTT: Datei der Zugangsdaten nicht lesbar: ", "MQTT: credentials file cannot be read: "},
    {778, "MQTT: Datei der Zugangsdaten nicht in der Form USER=Name, PASSWORD=Passwort: ", "MQTT: credentials file not in the form USER=name, PASSWORD=secret: "},
    {779, "MQTT: nicht gesendete Messwerte: ", "MQTT: records not sent: "},
    {780, "MQTT: kein gültiges Themen-Präfix (nicht leer, ohne + und #): ", "MQTT: not a usable topic prefix (not empty, no + or #): "},
    {781, "TLS-Aushandlung gescheitert, Zertifikat des Brokers nicht vertrauenswürdig?", "TLS handshake failed, the broker's certificate not trusted?"},
    {782, "MQTT: alle Messwerte gesendet: ", "MQTT: every record sent: "},
    {783, "Messwerte senden (MQTT)...", "Publish Measurements (MQTT)..."},
    {784, "Messwerte an einen MQTT-Broker senden", "Publish Measurements to an MQTT Broker"},
    {785, "Beim Messen senden", "Publish while measuring"},
    {786, "Broker-Adresse:", "Broker URL:"},
    {787, "Themen-Präfix:", "Topic prefix:"},
    {788, "mqtt://host[:port] oder mqtts://host[:port] (TLS); Benutzername und Passwort aus der Datei in MONITOR.INI (MQTT_CREDENTIALS) oder aus FLOWMON_MQTT_USER und FLOWMON_MQTT_PASSWORD", "mqtt://host[:port] or mqtts://host[:port] (TLS); user name and password from the file named in MONITOR.INI (MQTT_CREDENTIALS) or from FLOWMON_MQTT_USER and FLOWMON_MQTT_PASSWORD"},
    {789, "Die Messwerte gehen an <Präfix>/<Seriennummer>/records, der Zustand an <Präfix>/<Seriennummer>/status", "Records go to <prefix>/<serial number>/records, the status to <prefix>/<serial number>/status"},
    // The sensor report: identity, parameters and calibration of one sensor, as PDF or HTML.
    {800, "Sensorbericht speichern…", "Save Sensor Report…"}, // MISaveReport
    {801, "PDF-Dokumente (*.pdf);;HTML-Seiten (*.html)", "PDF documents (*.pdf);;HTML pages (*.html)"},
    {802, "Sensorbericht", "Sensor Report"},
    {803, "Programmversion", "Program Version"},
    {804, "Datum und Uhrzeit", "Date and Time"},
    {805, "Bearbeiter", "Operator"},
    {806, "Sensortyp", "Sensor Type"},
    {807, "Firmware", "Firmware"},
    {808, "Seriennummer", "Serial Number"},
    {809, "Parameter", "Parameters"},
    {810, R"~("Parameter","Einheit","Wert","Standardwert","Name")~", R"~("Parameter","Unit","Value","Standard Value","Name")~"},
    {811, "* weicht vom Standardwert des Sensortyps ab", "* differs from the standard value of the sensor type"},
    {812, "Kalibrierung und Nullpunkt", "Calibration and Zero Point"},
    {813, "Seite %1 von %2", "Page %1 of %2"},
    {814, "nicht gelesen", "not read"},
    {815, R"~("Feld","Wert","Bedeutung")~", R"~("Field","Value","Meaning")~"},
    {816, R"~("Größe","Wert")~", R"~("Quantity","Value")~"},
    {817, "Sensorbericht: ", "Sensor report: "},
    {818, "Zeile", "Row"},
};
// clang-format on

static_assert(IdsFitTable<kMainTextCount>(kEntries),
              "main text ids must ascend strictly and lie inside the table");

} // namespace

// ToDenseTable starts from 819 empty pairs and writes each entry into the slot of its id. For
// example, slot 1 gets the caption prefix, slot 2 stays empty, and slot 818, the last one, gets
// "Zeile"/"Row". The static_assert above guarantees that every write lands inside the array and
// that no entry overwrites another. Because the definition is constexpr, the table is
// constant-initialized, so it is complete before any Texts lookup can run.
constexpr std::array<TextPair, kMainTextCount> kMainTexts = ToDenseTable<kMainTextCount>(kEntries);

} // namespace flow
