// The cold-junction temperature of the Tools page against simulated
// thermocouple transmitters: the constant temperature of C6, the five
// measuring passes of C7 with either formula, the boxes, and the menu item.
// Every run starts with a Read, so that the configuration on the pages is the
// transmitter's and the operation is not turned into a read.

#include "SimDevice.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "monitoring/ColdJunction.h"
#include "platform/Clock.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramOnSimulator.h"
#include "texts/Retezce.h"

#include <gtest/gtest.h>

namespace {

const QString kReadQuestion = "Error during reading the data from transmitter, repeat?";
const QString kNotThermocouple = "Cold junction temperature cannot be read; the connected transmitter is not "
                                 "configured for thermocouple measuring.";
const QString kErrorSeen = "Attention, the transmitter was during reading in an error state which may cause "
                           "incorrect value of cold junction temperature!";
const QString kCaption = " Reading CJ Temperature from Transmitter";

const QString kPasses = "r210 r211 r213 r210 r211 r213 r210 r211 r213 r210 r211 r213 r210 r211 r213";

// A thermocouple on firmware 1.60, whose connection code is 0-based on the
// wire: C7 travels as 6.
TSimProfile Fw160C7()
{
    TSimProfile p = SimProfileFw160();
    p.RangeCode = 52;
    p.Flags = 0x40;
    p.ConnCode = 7;
    p.CjMeasured = 23.4;
    return p;
}

class ColdJunctionEndToEnd : public ProgramOnSimulator {
protected:
    // What the progress window showed when a request went out.
    struct Progress {
        bool visible;
        int value;
    };

    // Starts the program on this transmitter and reads its configuration.
    void StartAndRead(const TSimProfile& profile)
    {
        Start(profile);
        script.reset(); // restores the handler before the next one is installed
        script = std::make_unique<MessageBoxScript>();
        progress.clear();
        pageAtRequest.clear();
        MainForm->PrevodnikLoadBtn->click();
        RunUntilIdle();
        ASSERT_EQ(ConfigSource, csTransmitter);
        ASSERT_EQ(Boxes().ShownBoxes().size(), 0u) << Boxes().Texts().join("|").toStdString();
        device->ClearLog();
        QObject::connect(device.get(), &TSimDevice::RequestDecoded, [this](const TSimRequest& r) {
            progress.push_back({PrubehForm->isVisible(), PrubehForm->PrubehG->value()});
            pageAtRequest.push_back(MainForm->Zalozka->currentWidget());
            (void)r;
        });
    }
    void RunUntilIdle()
    {
        for (int i = 0; i < 6000 && ProcessRecord.Process != 0; ++i)
            VirtualTime::Advance(10);
        VirtualTime::Advance(10);
    }
    void ReadColdJunction()
    {
        MainForm->ZjistiTmpCJBtn->click();
        RunUntilIdle();
    }
    // The requests after the identification, as "r112 r210 ...".
    QString Requests() const
    {
        QStringList names;
        for (const TSimRequest& r : device->Log().mid(5))
            names << (r.Kind == 3 ? "w" : "r") + QString::number(r.Param);
        return names.join(' ');
    }
    void ExpectEnded()
    {
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(ProcessRecord.State, 0);
        EXPECT_FALSE(LinkState.LinkBusy);
        EXPECT_FALSE(PrubehForm->isVisible());
        EXPECT_TRUE(MainForm->ZjistiTmpCJBtn->isEnabled());
        EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
        EXPECT_FALSE(HoldDispatch);
    }

    MessageBoxScript& Boxes() { return *script; }

    std::unique_ptr<MessageBoxScript> script; // one for each start
    std::vector<Progress> progress;
    std::vector<QWidget*> pageAtRequest;
};

TEST_F(ColdJunctionEndToEnd, CompensatedThermocoupleAveragesFivePassesByItsTypesFormula)
{
    // The simulator's voltage 210 is noisy (only the mean of five reads gives
    // 23.4 degC) and carries the offset 211 exactly when the type's formula
    // byte is clear, so the wrong formula is some 26 degC off.
    struct Case {
        const char* name;
        TSimProfile (*profile)();
    } cases[] = {
        {"formula byte clear", SimProfileFw190C7a},
        {"formula byte set", SimProfileFw190C7b},
        {"firmware 1.60, C7 sent as 6", Fw160C7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAndRead(c.profile());
        ReadColdJunction();

        EXPECT_EQ(Requests(), "r112 " + kPasses);
        EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("23.4 °C"));
        // The window is shown from the first pass on, one step further for
        // every quantity read.
        ASSERT_EQ(progress.size(), 21u);
        EXPECT_FALSE(progress[5].visible); // 112
        for (int k = 0; k < 15; ++k) {
            EXPECT_TRUE(progress[6 + k].visible) << k;
            EXPECT_EQ(progress[6 + k].value, k) << k;
        }
        EXPECT_EQ(PrubehForm->PrubehG->maximum(), 15);
        EXPECT_EQ(PrubehForm->windowTitle(), kCaption);
        EXPECT_FALSE(PrubehForm->HlaskaLbl->isHidden());
        EXPECT_EQ(Boxes().ShownBoxes().size(), 0u);
        ExpectEnded();
    }
}

TEST_F(ColdJunctionEndToEnd, AnErrorStateDuringAnyPassWarnsAfterTheResult)
{
    // The error state reported by the answer of the nth request of the
    // operation (0 is parameter 112).
    struct Case {
        const char* name;
        int errorAt;
        bool warned;
    } cases[] = {
        {"211 of the third pass", 8, true},
        {"213 of the last pass", 15, true},
        {"only the connection code", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAndRead(SimProfileFw190C7a());
        int request = 0;
        device->Transmitter().BeforeAnswer = [&](TSimTransmitter& t, const TSimRequest&) {
            t.ErrorState = request++ - 5 == c.errorAt;
        };
        QString labelWhileWarned;
        bool progressWhileWarned = true;
        if (c.warned)
            Boxes().Answer(mrOk, [&] {
                labelWhileWarned = MainForm->HodnTemperCJLbl->text();
                progressWhileWarned = PrubehForm->isVisible();
            });
        ReadColdJunction();

        EXPECT_EQ(Requests(), "r112 " + kPasses);
        EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("23.4 °C"));
        if (c.warned) {
            ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
            EXPECT_EQ(Boxes().ShownBoxes()[0].kind, TMsgKind::Warning);
            EXPECT_EQ(Boxes().ShownBoxes()[0].text, kErrorSeen);
            EXPECT_EQ(labelWhileWarned, QString::fromUtf8("23.4 °C"));
            EXPECT_FALSE(progressWhileWarned);
        } else {
            EXPECT_EQ(Boxes().ShownBoxes().size(), 0u);
        }
        ExpectEnded();
    }
}

TEST_F(ColdJunctionEndToEnd, UncompensatedThermocoupleShowsItsConstantTemperature)
{
    StartAndRead(SimProfileFw190C6());
    ReadColdJunction();

    EXPECT_EQ(Requests(), "r112 r72");
    EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("20.0 °C - constant"));
    for (const Progress& p : progress)
        EXPECT_FALSE(p.visible);
    EXPECT_EQ(Boxes().ShownBoxes().size(), 0u);
    ExpectEnded();
}

TEST_F(ColdJunctionEndToEnd, TransmitterWithoutThermocoupleGetsTheInformationBox)
{
    // fw190 measures a Pt100 on connection C3.
    StartAndRead(SimProfileFw190());
    MainForm->HodnTemperCJLbl->setText("earlier");
    Boxes().Answer(mrOk);
    ReadColdJunction();

    EXPECT_EQ(Requests(), "r112");
    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(Boxes().ShownBoxes()[0].kind, TMsgKind::Information);
    EXPECT_EQ(Boxes().ShownBoxes()[0].text, kNotThermocouple);
    EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("°C"));
    ExpectEnded();
}

TEST_F(ColdJunctionEndToEnd, SumsWithoutAFiniteTemperatureShowOnlyTheUnit)
{
    // A current 213 of 0 divides by zero in either formula.
    for (TSimProfile (*profile)() : {SimProfileFw190C7a, SimProfileFw190C7b}) {
        StartAndRead(profile());
        SCOPED_TRACE(device->Transmitter().Profile().Name.toStdString());
        device->Transmitter().Params().SetFloat(213, 0.0);
        MainForm->HodnTemperCJLbl->setText("earlier");
        ReadColdJunction();

        EXPECT_EQ(Requests(), "r112 " + kPasses);
        EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("°C"));
        ExpectEnded();
    }
}

TEST_F(ColdJunctionEndToEnd, AFailedReadAsksTheReadingQuestion)
{
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "Yes" : "No");
        StartAndRead(SimProfileFw190C7b());
        device->AddFault(TSimFault::Silent(3).OnParam(211));
        bool progressWhileAsked = true;
        Boxes().Answer(repeat ? mrYes : mrNo, [&] { progressWhileAsked = PrubehForm->isVisible(); });
        ReadColdJunction();

        ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
        EXPECT_EQ(Boxes().ShownBoxes()[0].text, kReadQuestion);
        EXPECT_FALSE(progressWhileAsked);
        if (repeat) {
            // Three silent sends of 211, then the repeat after a probe (their
            // answers may still come), then the rest.
            EXPECT_EQ(Requests(), "r112 r210 r211 r211 r211 r110 " + kPasses.mid(QString("r210 ").size()));
            EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("23.4 °C"));
        } else {
            EXPECT_EQ(Requests(), "r112 r210 r211 r211 r211");
            EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("°C"));
        }
        ExpectEnded();
    }
}

TEST_F(ColdJunctionEndToEnd, BreakingOffEndsTheMeasurementAndItsOpenRequest)
{
    StartAndRead(SimProfileFw190C7a());
    // The answer to 211 comes late; the operator breaks off (Esc, Yes) while
    // it is awaited.
    device->AddFault(TSimFault::Late(800).OnParam(211));
    MainForm->HodnTemperCJLbl->setText("earlier");
    Boxes().Answer(mrYes);
    MainForm->ZjistiTmpCJBtn->click();
    for (int i = 0; i < 200 && device->Log().size() < 5 + 3; ++i)
        VirtualTime::Advance(10);
    VirtualTime::Advance(100);
    ASSERT_EQ(Requests(), "r112 r210 r211");
    ASSERT_TRUE(PrubehForm->isVisible());
    MainForm->AskToBreakOperation();
    VirtualTime::Advance(5000);

    // The late answer reaches nothing: no further request, no question.
    EXPECT_EQ(Requests(), "r112 r210 r211");
    EXPECT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), "earlier");
    ExpectEnded();
}

TEST_F(ColdJunctionEndToEnd, MenuItemShowsTheToolsPageThenReads)
{
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "link busy" : "idle");
        StartAndRead(SimProfileFw190C6());
        MainForm->Zalozka->ShowPage(MainForm->TabSheet7);
        LinkState.LinkBusy = busy;
        MainForm->ReadTemperCJMnu->trigger();
        EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet8);
        RunUntilIdle();
        LinkState.LinkBusy = 0;

        if (busy) {
            // Refused: the page stays switched, nothing is sent, the window
            // stays unlocked.
            EXPECT_EQ(Requests(), "");
            EXPECT_TRUE(device->Log().isEmpty());
            EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("°C"));
        } else {
            ASSERT_FALSE(pageAtRequest.empty());
            EXPECT_EQ(pageAtRequest.front(), MainForm->TabSheet8);
            EXPECT_EQ(Requests(), "r112 r72");
            EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString::fromUtf8("20.0 °C - constant"));
        }
        ExpectEnded();
    }
}

} // namespace
