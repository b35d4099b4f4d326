// Simulation files written by hand, not by this program: a file of an older build read value by
// value against the rules that let older files load, each version rule on both sides of its
// build, and broken files, which are refused whole with a message and change nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "FilesTestKit.hpp"
#include "SimulationTestKit.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/SimulationFile.hpp"
#include "files/XmlFile.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
using testkit::Spit;

// A file of build 118: the simulation element is "VDSim", the paddocks in use are counted in
// "NoPaddocks", the simple cut's residual sits directly in "SPcutParams", paddock 1 was written
// by build 60 (older plant numbers), paddock 2 has no "SoilNutrient", paddock 3 embeds a user
// soil water set of version 5.1, and a comma-decimal machine wrote "tau".
constexpr const char* kBuild118 = R"(<?xml version="1.0" encoding="utf-8"?>
<Veldra Program="Milvane">
  <ClimateFile>
    <ClimateFile>
      <UseSILO Type="Boolean">True</UseSILO>
      <FileLoaded Type="Boolean">False</FileLoaded>
    </ClimateFile>
  </ClimateFile>
  <VDSim>
    <Properties>
      <Model>MV</Model>
      <Version>5.1.0.118</Version>
      <Author>Old hand</Author>
      <DateAndTime>2/3/2008; 9.8.7</DateAndTime>
      <Name>Evsimulation</Name>
    </Properties>
    <ClimateParams>
      <lat Type="Single">-38.5</lat>
      <tau Type="Single">0,75</tau>
      <RainHours Type="Int array">5; 4; 4; 4; 4; 5; 6; 6; 6; 5; 5; 5; 7; </RainHours>
    </ClimateParams>
    <VDOptions>
      <IncludeNutrient Type="Boolean">true</IncludeNutrient>
      <IncludePatches Type="Boolean">False</IncludePatches>
      <SimLoops Type="Integer">2</SimLoops>
    </VDOptions>
    <Dates>
      <dt_Start Type="TDateTime">1/01/1995</dt_Start>
      <dt_End Type="TDateTime">31/12/2004</dt_End>
    </Dates>
    <GHGfactors>
      <CH4toCO2e Type="Single">23</CH4toCO2e>
    </GHGfactors>
    <Management>
      <ManOption Type="Integer">2</ManOption>
    </Management>
    <ManOption_stock3>
      <ManOption_stock3 Type="Integer">2</ManOption_stock3>
      <AllowMultWeanerPerYr3 Type="Boolean">True</AllowMultWeanerPerYr3>
    </ManOption_stock3>
    <NoPaddocks>
      <NoPaddocks Type="Integer">3</NoPaddocks>
    </NoPaddocks>
    <NoAnimals3>
      <NoAnimals3 Type="Int array">150; 20; </NoAnimals3>
    </NoAnimals3>
    <ImplementAnimalSysNo3>
      <ImplementAnimalSysNo3 Type="Boolean array">true; TRUE; false; </ImplementAnimalSysNo3>
    </ImplementAnimalSysNo3>
    <DamParams3>
      <Birth_dy_3 Type="Int array">15; 20; </Birth_dy_3>
      <Birth_mn_3 Type="Int array">9; 8; </Birth_mn_3>
      <LactDays_3 Type="Int array">280; 290; </LactDays_3>
      <NoKids_3 Type="Int array">2; 2; </NoKids_3>
      <months_3 Type="Int_array">9; 9; </months_3>
    </DamParams3>
    <WeanerParams3>
      <dy_start_3 Type="Int array">11; </dy_start_3>
      <months_3 Type="Int_array">7; </months_3>
    </WeanerParams3>
    <IncludeAnimalGrowth3>
      <IncludeAnimalGrowth3 Type="Boolean">False</IncludeAnimalGrowth3>
    </IncludeAnimalGrowth3>
    <SPcutParams>
      <Residual Type="Single">0.05</Residual>
      <SP_CutOption Type="Integer">1</SP_CutOption>
    </SPcutParams>
    <SPgrazeParams>
      <SP_GrazeOption Type="Integer">5</SP_GrazeOption>
      <SP_GrazeParams_RG_wt_date>
        <Wpas_residual Type="Single">0.04</Wpas_residual>
        <GrazeDateCount Type="Integer">2</GrazeDateCount>
        <GrazeDate Type="Integer array">35000; 35030; </GrazeDate>
        <GrazeDateAnNo Type="Integer array">7; 8; </GrazeDateAnNo>
      </SP_GrazeParams_RG_wt_date>
    </SPgrazeParams>
    <MPHoldingPdk>
      <HoldingPdk Type="Integer">3</HoldingPdk>
    </MPHoldingPdk>
    <MPgrazeParams1>
      <MP_GrazeOption Type="Integer">3</MP_GrazeOption>
      <MP_GrazeParams_Wt>
        <Wpas_graze Type="Single">0.15</Wpas_graze>
        <ChaseFeed Type="Boolean">True</ChaseFeed>
      </MP_GrazeParams_Wt>
    </MPgrazeParams1>
    <MPimplementPhase2>
      <MP_ImplementPhase Type="Boolean">True</MP_ImplementPhase>
    </MPimplementPhase2>
    <MPCutParams_Date>
      <CutDateCount Type="Integer">1</CutDateCount>
      <CutDate Type="Integer array">35100; </CutDate>
      <PdkNo_cut Type="Integer array">2; </PdkNo_cut>
    </MPCutParams_Date>
    <Conc>
      <Conc_fF Type="Single">0.2</Conc_fF>
      <Conc_fP Type="Single">0.15</Conc_fP>
      <Conc_digF Type="Single">0.6</Conc_digF>
    </Conc>
    <FeedMan_Lact_3>
      <Conc_an_mn Type="Month array">1.5; 1.25; </Conc_an_mn>
      <FeedOrder Type="Int array">123456; 213456; </FeedOrder>
    </FeedMan_Lact_3>
    <Fertilizer2>
      <FertOption Type="Integer">6</FertOption>
      <Implement Type="Boolean">True</Implement>
      <FertParams_date>
        <FertDateCount Type="Integer">2</FertDateCount>
        <FertDate Type="Integer array">35200; 35260; </FertDate>
        <FertDateAmount_csNO3 Type="Single array">0; 0.001; </FertDateAmount_csNO3>
        <FertDateAmount_csNH4 Type="Single array">0.003; 0.002; </FertDateAmount_csNH4>
      </FertParams_date>
    </Fertilizer2>
    <ImplementIrrig>
      <ImplementIrrig Type="TPdkArrayB">false; true; </ImplementIrrig>
    </ImplementIrrig>
  </VDSim>
  <evPaddock1>
    <Properties>
      <Model>MV</Model>
      <Version>5.0.0.60</Version>
      <Name>Paddock</Name>
    </Properties>
    <Parameters>
      <area Type="Single">4.5</area>
      <incination Type="Single">0.02</incination>
    </Parameters>
    <Plants>
      <Plant1>
        <PlantType Type="Integer">12</PlantType>
        <PlantPasture Type="Boolean">True</PlantPasture>
        <Name Type="String">*Old name</Name>
        <Implement Type="Boolean">True</Implement>
      </Plant1>
      <Plant2>
        <PlantType Type="Integer">4</PlantType>
        <Implement Type="Boolean">True</Implement>
      </Plant2>
      <Crop1>
        <PlantType Type="Integer">2</PlantType>
        <PlantPasture Type="Boolean">False</PlantPasture>
        <Implement Type="Boolean">False</Implement>
      </Crop1>
    </Plants>
    <SoilWater>
      <WaterType Type="Integer">2</WaterType>
      <Name Type="String">*Medium</Name>
    </SoilWater>
    <SoilNutrient>
      <NutrientType Type="Integer">3</NutrientType>
      <Name Type="String">*High OM</Name>
    </SoilNutrient>
  </evPaddock1>
  <evPaddock2>
    <Properties>
      <Version>5.1.0.118</Version>
    </Properties>
    <Parameters>
      <area Type="Single">6</area>
    </Parameters>
    <Plants/>
    <SoilWater>
      <WaterType Type="Integer">1</WaterType>
    </SoilWater>
  </evPaddock2>
  <evPaddock3>
    <Properties>
      <Version>5.1.0.118</Version>
    </Properties>
    <Parameters/>
    <Plants/>
    <SoilWater>
      <WaterType Type="Integer">0</WaterType>
      <Name Type="String">Hand soil</Name>
      <evWater>
        <Properties>
          <Model>MV</Model>
          <Version>5.1.0.118</Version>
          <DateAndTime>2/3/2008; 9.0.0</DateAndTime>
          <Name>Hand soil</Name>
        </Properties>
        <SoilParameters>
          <HorizonDepths Type="THorizonArrayS">0.2; 0.6; 1.5; </HorizonDepths>
        </SoilParameters>
        <Parameters>
          <H_th_fc Type="THorizonArrayS">0.31; 0.33; 0.35; </H_th_fc>
          <disp_coeff Type="Single">9</disp_coeff>
        </Parameters>
      </evWater>
    </SoilWater>
  </evPaddock3>
  <evAnimal>
    <AnimalType Type="Integer">3</AnimalType>
    <Name Type="String">*Dairy</Name>
    <CoreAnimalType Type="Integer">3</CoreAnimalType>
  </evAnimal>
</Veldra>
)";

// Fixture for files written by hand: each test gets the isolated home of IsolatedUser, writes its
// text to one file there and opens it with OpenSimulationFile. The result reports success and
// messages, while the simulation and climate source are passed in by reference and land in sim and
// climate. The broken-file test checks that a refused open leaves the sim pointer as it was.
class HandMadeFile : public testkit::IsolatedUser {
 protected:
  // The base SetUp must run first: it redirects the settings store and data folders. The options
  // are then made afterwards, so any per-user state they touch belongs to the temporary home.
  void SetUp() override {
    IsolatedUser::SetUp();
    options = std::make_unique<TVDFrmOptions>(kModelMilvane);
  }
  // Every call writes the same "hand.mvsx" in the home, overwriting the previous text. The
  // broken-file test expects exactly this path at the start of each refusal message.
  TSimFileResult Open(const std::string& text) {
    const std::string file = (Home() / "hand.mvsx").string();
    Spit(file, text);
    return OpenSimulationFile(file, *options, sim, climate);
  }
  // A pointer, so the options can be built in SetUp after the redirection rather than when the
  // fixture is constructed.
  std::unique_ptr<TVDFrmOptions> options;
  std::unique_ptr<TEvsim> sim;
  TClimateSource climate;
};

// Reads kBuild118 once and checks each value against the older-build rules. Values the file lacks
// are compared with a freshly constructed simulation.
TEST_F(HandMadeFile, AFileOfBuild118ReadsByTheRulesOfItsBuild) {
  const TSimFileResult r = Open(kBuild118);
  ASSERT_TRUE(r.Ok);
  // Exactly one message is expected: the import notice for paddock 3's embedded soil, which is the
  // only embedded set in the file. The notice breaks lines with "\n\r" pairs.
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text,
            "The following module has been imported:\n\r\n\rWater:\n\r  Hand soil\n\r\n\r");
  // A fresh simulation of the same model gives the default of every value the file leaves out.
  const TEvsim defaults(kModelMilvane);
  const TEvsim& s = *sim;

  // Climate parameters, options, dates, factors: what the file holds, the rest as by default.
  EXPECT_FLOAT_EQ(s.Climate().Params().lat, -38.5f);
  EXPECT_FLOAT_EQ(s.Climate().Params().tau, 0.75f) << "a comma-decimal number reads";
  // "RainHours" lists 13 values followed by a trailing "; ". The trailing separator adds no
  // fourteenth item and does not fail the read.
  EXPECT_EQ(s.Climate().Params().RainHours, (std::array<int, 13>{5, 4, 4, 4, 4, 5, 6, 6, 6, 5, 5, 5, 7}));
  // gcC3 is not in "ClimateParams", so it must keep its default.
  EXPECT_EQ(s.Climate().Params().gcC3, defaults.Climate().Params().gcC3);
  EXPECT_TRUE(s.VDOptions().IncludeNutrient);
  EXPECT_FALSE(s.VDOptions().IncludePatches);
  EXPECT_EQ(s.VDOptions().SimLoops, 2);
  // Dates are day/month/year: "1/01/1995" becomes 1 January 1995, and "31/12/2004" becomes 31
  // December 2004.
  EXPECT_EQ(s.Dates().dt_start, EncodeDate(1995, 1, 1));
  EXPECT_EQ(s.Dates().dt_end, EncodeDate(2004, 12, 31));
  EXPECT_EQ(s.GHGfactors().CH4toCO2e, 23.0f);
  // The file holds only CH4toCO2e. N2OtoCO2e is checked against the literal 310 rather than
  // against the defaults.
  EXPECT_EQ(s.GHGfactors().N2OtoCO2e, 310.0f);
  EXPECT_EQ(s.ManOption(), 2);
  // Stock class from build 70, multiple weaner imports from build 84: both read.
  EXPECT_EQ(s.ManOption_stock(3), 2);
  EXPECT_TRUE(s.AllowMultWeanerPerYr(3));
  // Only stock class 3 is in the file; class 1 keeps its default.
  EXPECT_EQ(s.ManOption_stock(1), defaults.ManOption_stock(1));

  // "NoPaddocks" 3: paddocks 1 to 3 in use, the rest not.
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) EXPECT_EQ(s.ImplementPaddock(pdk), pdk <= 3) << pdk;

  // "150; 20; " fills herds 1 and 2 of animal system 3.
  EXPECT_EQ(s.NoAnimals_init(3, 1), 150);
  EXPECT_EQ(s.NoAnimals_init(3, 2), 20);
  EXPECT_EQ(s.NoAnimals_init(3, 3), defaults.NoAnimals_init(3, 3)) << "the list rule stops at its last item";
  // The boolean list "true; TRUE; false; " reads regardless of letter case.
  EXPECT_TRUE(s.ImplementAnimalSysNo(3, 1));
  EXPECT_TRUE(s.ImplementAnimalSysNo(3, 2));
  EXPECT_FALSE(s.ImplementAnimalSysNo(3, 3));
  EXPECT_FALSE(s.IncludeAnimalGrowth(3));
  // Dam lists: birth and lactation always, the weaning lists only from build 119.
  EXPECT_EQ(s.DamParams(3, 1).Birth_dy, 15);
  EXPECT_EQ(s.DamParams(3, 2).Birth_mn, 8);
  EXPECT_EQ(s.DamParams(3, 2).LactDays, 290);
  // NoKids_3 and months_3 are in the file but, at build 118, fall under the weaning lists that
  // start at build 119. Both therefore stay at their defaults.
  EXPECT_EQ(s.DamParams(3, 1).NoKids, defaults.DamParams(3, 1).NoKids);
  EXPECT_EQ(s.DamParams(3, 1).months, defaults.DamParams(3, 1).months);
  // Weaner lists: the removal lists from build 80, so read.
  EXPECT_EQ(s.WeanerParams(3, 1).dy_start, 11);
  // This months_3 is typed "Int_array", like the ignored dam list, yet it reads. Whether a list is
  // read is decided by the build, not by the Type attribute.
  EXPECT_EQ(s.WeanerParams(3, 1).months, 7);

  // The simple cut of older files: its residual directly in "SPcutParams", option 0.
  EXPECT_EQ(s.SP_CutParams().SP_CutOption, 0);
  // The file's own SP_CutOption of 1 is not taken before build 136. The bare "Residual" 0.05
  // becomes the simple cut's residual.
  EXPECT_FLOAT_EQ(s.SP_CutParams().SP_CutParams_simple.Residual, 0.05f);
  // Before build 136 every graze date takes the starting head count of the first dairy herd.
  const TSP_GrazeParams_RG_wt_date& graze = s.SP_GrazeParams().SP_GrazeParams_RG_wt_date;
  EXPECT_EQ(s.SP_GrazeParams().SP_GrazeOption, 5);
  EXPECT_EQ(graze.GrazeDateCount, 2);
  // The integer dates 35000 and 35030 become the date values 35000.0 and 35030.0.
  EXPECT_EQ(graze.GrazeDate, (std::vector<TDateTime>{35000.0, 35030.0}));
  // The file's "7; 8; " is ignored. Both graze dates take 150, the first item of NoAnimals3.
  EXPECT_EQ(graze.GrazeDateAnNo, (std::vector<int>{150, 150}));
  EXPECT_EQ(s.MP_HoldingPdk(), 3);
  // Version 5.1: option 3 is still pasture mass.
  EXPECT_EQ(s.MP_GrazeParams_array(1).MP_GrazeOption, 3);
  EXPECT_FLOAT_EQ(s.MP_GrazeParams_array(1).MP_GrazeParams_Wt.Wpas_graze, 0.15f);
  EXPECT_TRUE(s.MP_GrazeParams_array(1).MP_GrazeParams_Wt.ChaseFeed);
  EXPECT_TRUE(s.MP_implement_phase(1));
  EXPECT_TRUE(s.MP_implement_phase(2));
  // CutDateCount 1 matches the single date 35100 and the single paddock 2.
  EXPECT_EQ(s.MP_CutParams_date().CutDate, std::vector<TDateTime>{35100.0});
  EXPECT_EQ(s.MP_CutParams_date().PdkNo_cut, std::vector<int>{2});
  // The concentrate's total digestibility from its fibre digestibility.
  EXPECT_NEAR(s.Conc().digTot, 0.6 * 0.2 + 0.85 * 0.65 + 0.85 * 0.15, 1e-6);
  // Feeding steps unpacked digit by digit.
  EXPECT_EQ(s.FeedMan_Lact(3, 1).FeedOrder, (std::array<int, 7>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s.FeedMan_Lact(3, 2).FeedOrder, (std::array<int, 7>{0, 2, 1, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(s.FeedMan_Lact(3, 2).Conc_an_mn, 1.25f);
  // "FeedMan_Lact_3" lists two herds, so herd 3 is left entirely at its default.
  EXPECT_EQ(s.FeedMan_Lact(3, 3), defaults.FeedMan_Lact(3, 3));
  // FertDateAmount has one row per date and one column per nutrient. The csNO3 list "0; 0.001; "
  // puts 0.001 in row 1, and the csNH4 list puts 0.003 in row 0.
  const TFertParams_date& fert = s.Fertilizer(2).Params().FertParams_date;
  EXPECT_EQ(s.Fertilizer(2).Params().FertOption, 6);
  EXPECT_EQ(fert.FertDate, (std::vector<TDateTime>{35200.0, 35260.0}));
  ASSERT_EQ(fert.FertDateAmount.size(), 2u);
  EXPECT_FLOAT_EQ(fert.FertDateAmount[1][csNO3], 0.001f);
  EXPECT_FLOAT_EQ(fert.FertDateAmount[0][csNH4], 0.003f);
  EXPECT_FALSE(s.ImplementIrrig(1));
  EXPECT_TRUE(s.ImplementIrrig(2));
  // The "TPdkArrayB" list has only two items, so paddock 3 keeps its default, which is expected to
  // be true.
  EXPECT_TRUE(s.ImplementIrrig(3));

  // Paddock 1, written by build 60: pasture 12 is today's 13, 4 is 3; the kinds come from
  // "PlantPasture"; the name is kept under the type.
  const TEvPaddock& p1 = s.Paddock(1);
  EXPECT_FLOAT_EQ(p1.Params().area, 4.5f);
  // The file's element is spelled "incination", and it still lands in inclination.
  EXPECT_FLOAT_EQ(p1.Params().inclination, 0.02f);
  EXPECT_EQ(p1.Plant(1).PlantType(), 13);
  EXPECT_EQ(p1.Plant(1).PlantKind(), 0);
  EXPECT_EQ(p1.Plant(1).Name(), "*Old name");
  // The plant's parameters are those of built-in type 13, kind 0, not values read from the file.
  EXPECT_EQ(p1.Plant(1).Params(), TEvPlant(13, 0).Params());
  EXPECT_EQ(p1.Plant(2).PlantType(), 3);
  EXPECT_TRUE(p1.GetImplement_ps(2));
  // "Crop1" fills slot 6, after the five pasture slots. Its type 2 is not renumbered, and
  // PlantPasture False makes it kind 1.
  EXPECT_EQ(p1.Plant(6).PlantType(), 2);
  EXPECT_EQ(p1.Plant(6).PlantKind(), 1);
  EXPECT_FALSE(p1.GetImplement_ps(6));
  // Slot 3 is absent from the file and must equal a default paddock's slot 3 in every respect.
  testkit::ExpectSamePlantSet(p1.Plant(3), TEvPaddock().Plant(3));
  EXPECT_EQ(p1.Water().WaterType(), 2);
  // A built-in water type (2) or nutrient type (3) takes the built-in parameters of that type.
  EXPECT_EQ(p1.Water().Params(), TEvwater(2).Params());
  EXPECT_EQ(p1.Nutrient().NutrientType(), 3);
  EXPECT_EQ(p1.Nutrient().Params(), TEvnutrient(3).Params());

  // Paddock 2 has no "SoilNutrient": its nutrient set stays the default one.
  EXPECT_FLOAT_EQ(s.Paddock(2).Params().area, 6.0f);
  EXPECT_EQ(s.Paddock(2).Water().WaterType(), 1);
  // With no "SoilNutrient" element, both the type and the parameters must match a default
  // paddock's.
  EXPECT_EQ(s.Paddock(2).Nutrient().NutrientType(), TEvPaddock().Nutrient().NutrientType());
  EXPECT_EQ(s.Paddock(2).Nutrient().Params(), TEvPaddock().Nutrient().Params());

  // Paddock 3's user soil: read from its embedded set (version 5.1: disp_coeff not read).
  const TEvwater& soil = s.Paddock(3).Water();
  EXPECT_EQ(soil.WaterType(), 0);
  EXPECT_EQ(soil.Name(), "Hand soil");
  // Indices start at 1: [2] is the second listed depth, 0.6, and H_th_fc[3] is the third value,
  // 0.35.
  EXPECT_FLOAT_EQ(soil.SoilParams().HorizonDepths[2], 0.6f);
  EXPECT_FLOAT_EQ(soil.Params().H_th_fc[3], 0.35f);
  // disp_coeff is 9 in the embedded set but must equal the built-in user type's value, because
  // version 5.1 does not read it.
  EXPECT_EQ(soil.Params().disp_coeff, TEvwater(0).Params().disp_coeff);
  // Importing writes the embedded set into the redirected library under its name, with the soil
  // extension.
  EXPECT_TRUE(fs::exists(Library() / "Hand soil.hyx"));

  // Paddocks the file does not hold are default paddocks; the animal is the built-in dairy type.
  testkit::ExpectSamePaddock(s.Paddock(4), TEvPaddock());
  EXPECT_EQ(s.Animal(17).AnimalType(), 3);
}

// ---- each version rule on both sides of its build -------------------------------------------------

// A hand-made document: the simulation element of the given version holding body.
std::string Document(const std::string& version, const std::string& body, const std::string& paddock1 = "") {
  // Only "Version" is written under "Properties", and the element is "Evsim", not "VDSim".
  // Everything outside body and the optional paddock keeps its default, so the version string
  // alone selects the rules.
  return "<Veldra Program=\"Milvane\"><Evsim><Properties><Version>" + version + "</Version></Properties>" +
         body + "</Evsim>" + paddock1 + "</Veldra>";
}

// EXPECT is used rather than ASSERT, so a failed parse or read is reported and the simulation is
// still returned. The checks then run against whatever was read.
std::unique_ptr<TEvsim> Read(const std::string& text) {
  pugi::xml_document doc;
  EXPECT_TRUE(LoadXMLBuffer(text.data(), text.size(), doc, nullptr));
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  TSimDocumentContent content;
  TVDFrmOptions options(kModelMilvane);
  std::string error;
  EXPECT_TRUE(ReadSimulationDocument(doc, options, *sim, content, &error)) << error;
  return sim;
}

// Each case's body is read twice, at the last version before the rule and at the first version
// under it. The check receives which of the two it is. The leaf-stage case differs in the third
// version part (41 against 42) rather than in the build.
TEST(SimulationFileVersions, EachRuleHoldsFromItsBuildOn) {
  struct Case {
    const char* rule;
    std::string older, newer;  // versions just before and at the rule's build
    std::string body;
    std::function<void(const TEvsim&, bool newer)> check;
  };
  const TEvsim defaults(kModelMilvane);
  // The paddock template holds one "Crop2", which fills slot 7. Its PlantKind 0 is read from build
  // 141; before that, the kind comes from PlantPasture False, giving 1. "VERSION" is replaced with
  // the same version as the simulation.
  const std::string paddock = R"(<evPaddock1><Properties><Version>VERSION</Version></Properties><Parameters/>
      <Plants><Crop2><PlantType>3</PlantType><PlantKind>0</PlantKind><PlantPasture>False</PlantPasture></Crop2></Plants>
      <SoilWater/></evPaddock1>)";
  const Case cases[] = {
      {"stock class", "5.1.0.69", "5.1.0.70",
       "<ManOption_stock3><ManOption_stock3>4</ManOption_stock3></ManOption_stock3>",
       [&](const TEvsim& s, bool n) {
         EXPECT_EQ(s.ManOption_stock(3), n ? 4 : defaults.ManOption_stock(3));
       }},
      {"multiple weaner imports", "5.1.0.83", "5.1.0.84",
       "<ManOption_stock1><AllowMultWeanerPerYr1>True</AllowMultWeanerPerYr1></ManOption_stock1>",
       [](const TEvsim& s, bool n) { EXPECT_EQ(s.AllowMultWeanerPerYr(1), n); }},
      {"weaner removal lists", "5.1.0.79", "5.1.0.80",
       "<WeanerParams2><mn_start_2>5; </mn_start_2><weeks_2>30; </weeks_2></WeanerParams2>",
       [&](const TEvsim& s, bool n) {
         // mn_start reads on both sides of build 80. Only weeks depends on the removal-list rule.
         EXPECT_EQ(s.WeanerParams(2, 1).mn_start, 5);
         EXPECT_EQ(s.WeanerParams(2, 1).weeks, n ? 30 : defaults.WeanerParams(2, 1).weeks);
       }},
      {"dam weaning lists", "5.1.0.118", "5.1.0.119",
       "<DamParams1><LactDays_1>250; </LactDays_1><Wt_end_1>33.5; </Wt_end_1></DamParams1>",
       [&](const TEvsim& s, bool n) {
         // LactDays reads at either build. Wt_end is one of the weaning lists that start at build
         // 119.
         EXPECT_EQ(s.DamParams(1, 1).LactDays, 250);
         EXPECT_EQ(s.DamParams(1, 1).Wt_end, n ? 33.5f : defaults.DamParams(1, 1).Wt_end);
       }},
      {"cut by date", "5.1.0.135", "5.1.0.136",
       "<SPcutParams><SP_CutOption>1</SP_CutOption><Residual>0.06</Residual>"
       "<SP_CutParams_simple><Residual>0.07</Residual></SP_CutParams_simple></SPcutParams>",
       [](const TEvsim& s, bool n) {
         // Before build 136 the bare "Residual" 0.06 wins and the option reads 0. From build 136
         // the option 1 and the nested residual 0.07 are taken.
         EXPECT_EQ(s.SP_CutParams().SP_CutOption, n ? 1 : 0);
         EXPECT_FLOAT_EQ(s.SP_CutParams().SP_CutParams_simple.Residual, n ? 0.07f : 0.06f);
       }},
      {"head count per graze date", "5.1.0.135", "5.1.0.136",
       "<NoAnimals3><NoAnimals3>44; </NoAnimals3></NoAnimals3><SPgrazeParams><SP_GrazeParams_RG_wt_date>"
       "<GrazeDateCount>2</GrazeDateCount><GrazeDate>40000; 40001; </GrazeDate>"
       "<GrazeDateAnNo>7; 8; </GrazeDateAnNo></SP_GrazeParams_RG_wt_date></SPgrazeParams>",
       [](const TEvsim& s, bool n) {
         // Before build 136 both dates take 44, the first item of NoAnimals3; from build 136 the
         // listed 7 and 8 are taken.
         const std::vector<int> expected = n ? std::vector<int>{7, 8} : std::vector<int>{44, 44};
         EXPECT_EQ(s.SP_GrazeParams().SP_GrazeParams_RG_wt_date.GrazeDateAnNo, expected);
       }},
      {"leaf-stage rotation was option 3", "5.0.41.50", "5.0.42.50",
       "<MPgrazeParams3><MP_GrazeOption>3</MP_GrazeOption></MPgrazeParams3>",
       [](const TEvsim& s, bool n) { EXPECT_EQ(s.MP_GrazeParams_array(3).MP_GrazeOption, n ? 3 : 4); }},
      {"plant kind of a slot", "5.1.0.140", "5.1.0.141", "",
       [](const TEvsim& s, bool n) { EXPECT_EQ(s.Paddock(1).Plant(7).PlantKind(), n ? 0 : 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    for (const bool newer : {false, true}) {
      const std::string version = newer ? c.newer : c.older;
      std::string pdk = paddock;
      // 7 is the length of "VERSION", so exactly the placeholder is replaced.
      pdk.replace(pdk.find("VERSION"), 7, version);
      // The simulation returned by Read lives until the end of this statement, long enough for the
      // check.
      c.check(*Read(Document(version, c.body, pdk)), newer);
    }
  }
}

// At build 100, "NoPaddocks" 2 wins over a list that marks four paddocks in use: only paddocks 1
// and 2 count.
TEST(SimulationFileVersions, CountedPaddocksOfOlderFilesOverrideTheList) {
  const auto sim =
      Read(Document("5.1.0.100",
                    "<NoPaddocks><NoPaddocks>2</NoPaddocks></NoPaddocks>"
                    "<ImplementPaddock><ImplementPaddock>true; true; true; true; </ImplementPaddock>"
                    "</ImplementPaddock>"));
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) EXPECT_EQ(sim->ImplementPaddock(pdk), pdk <= 2) << pdk;
  const auto listed = Read(Document("5.8.2.186",
                                    "<ImplementPaddock><ImplementPaddock>false; true; </ImplementPaddock>"
                                    "</ImplementPaddock>"));
  EXPECT_FALSE(listed->ImplementPaddock(1));
  EXPECT_TRUE(listed->ImplementPaddock(2));
  EXPECT_TRUE(listed->ImplementPaddock(3)) << "beyond the list, paddocks keep their default";
}

// ---- broken files ---------------------------------------------------------------------------------

class BrokenFile : public HandMadeFile {
 protected:
  // A file this program writes, with a user pasture embedded in paddock 2, as text.
  std::string GoodFile() {
    // The replacements below search this saved text for values written from the scrambled
    // simulation, such as lat -41.25, an area of 9, a CutDateCount of 3 and the paddock list "3;
    // 30; 1; ". The climate source is empty.
    auto scrambled = testkit::ScrambledSimulation();
    const std::string file = (Home() / "good.mvsx").string();
    EXPECT_TRUE(SaveSimulationFile(file, *options, *scrambled, TClimateSource{}).Ok);
    return testkit::Slurp(file);
  }
  // Only the first occurrence is replaced. If from is missing, the test fails and the text is
  // returned unchanged, so that case would then read a good file.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};

TEST_F(BrokenFile, IsRefusedWholeWithItsReasonAndChangesNothing) {
  const std::string good = GoodFile();
  // Ten thousand nested elements inside the simulation element, expected to be refused as too
  // deep.
  std::string deep = "<Veldra Program=\"Milvane\"><Evsim><Properties/>";
  for (int k = 0; k < 10000; ++k) deep += "<Deep>";
  for (int k = 0; k < 10000; ++k) deep += "</Deep>";
  deep += "</Evsim></Veldra>";
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  // Each reason is matched as a substring of the message. The number cases check that the message
  // names the element and quotes the offending text.
  const Case cases[] = {
      {"not XML", "Date,Rain,Tmax\n2001-01-01,3.2,25\n", std::string(msg::kXmlMalformed)},
      {"XML of another kind", "<Veldra Module=\"evPlant\"><evPlant><Properties/></evPlant></Veldra>",
       std::string(msg::kNotASimulationFile)},
      {"truncated", good.substr(0, good.size() / 2), std::string(msg::kXmlMalformed)},
      {"a number that does not parse",
       Replaced(good, "<lat Type=\"Single\">-41.25</lat>", "<lat Type=\"Single\">minus forty</lat>"),
       "lat: not a number: \"minus forty\""},
      {"a number in the last paddock",
       Replaced(good, "<area Type=\"Single\">9</area>", "<area Type=\"Single\">9 ha</area>"),
       "area: not a number: \"9 ha\""},
      {"a date list longer by its count than by its entries",
       Replaced(good, "<CutDateCount Type=\"Integer\">3</CutDateCount>",
                "<CutDateCount Type=\"Integer\">4</CutDateCount>"),
       "CutDate: the list holds fewer values than its count: \"3 of 4\""},
      {"a paddock out of range in a dated cut", Replaced(good, "3; 30; 1; ", "3; 31; 1; "),
       "PdkNo_cut: not a paddock number (1 to 30): 31"},
      {"10,000 nested elements", deep, std::string(msg::kXmlTooDeep)},
  };
  // The simulation is created once before the loop, so pointer identity can show that no refused
  // open replaced it.
  sim = std::make_unique<TEvsim>(kModelMilvane);
  const TEvsim* before = sim.get();
  // A marker value that a refused open must leave untouched.
  climate.SiloFileName = "kept";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSimFileResult r = Open(c.text);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(r.Messages.size(), 1u);
    const std::string& text = r.Messages[0].Text;
    // rfind with position 0 is a starts-with test: the message must begin with the problem prefix
    // followed by the file's full path.
    EXPECT_EQ(text.rfind(std::string(msg::kProblemWithFile) + (Home() / "hand.mvsx").string(), 0), 0u)
        << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_EQ(sim.get(), before) << "the simulation stays";
    EXPECT_EQ(climate.SiloFileName, "kept");
    // The good file embeds a user pasture; a refused read must not write it into the library.
    EXPECT_FALSE(fs::exists(Library() / "Test rye.plx")) << "no set imported from a refused file";
  }
}

}  // namespace
}  // namespace veldra
