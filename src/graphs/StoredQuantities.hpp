#pragma once
// Names of the stored result quantities the graph catalogue reads: paddock, paddock-layer,
// animal and climate series of the result store, by their number in the store.
//
// The result store keeps the one numbered table of its quantities. Until it is part of this
// tree, the numbers are written here once, under the names the catalogue uses; when it is,
// every name below becomes an alias of the store's own constant and no number is left here.

namespace veldra::stored {

// Paddock quantities.
namespace pdk {
inline constexpr int ShootDwt = 0;
inline constexpr int LiveDwt = 1;
inline constexpr int DeadDwt = 2;
inline constexpr int LeafDwt = 3;
inline constexpr int SheathDwt = 4;
inline constexpr int GrainDwt = 5;
inline constexpr int CropGrainDwt = 6;
inline constexpr int RootDwt = 7;
inline constexpr int LiveFraction = 11;
inline constexpr int CutYield = 13;
inline constexpr int CutGrowthRate = 14;
inline constexpr int NetGrowth = 15;
inline constexpr int NetPosGrowth = 16;
inline constexpr int CarbonToSoil = 17;
inline constexpr int GLFWater = 18;
inline constexpr int NetPhotosynthesis = 19;
inline constexpr int NFixation = 20;
inline constexpr int SpeciesShootDwt = 22;  // species 1; species p is SpeciesShootDwt + p - 1
inline constexpr int SpeciesShare = 30;
inline constexpr int SpeciesNetGrowth = 46;
inline constexpr int ShootNPercent = 78;
inline constexpr int LiveShootNPercent = 79;
inline constexpr int DeadShootNPercent = 80;
inline constexpr int RootNPercent = 81;
inline constexpr int SpeciesNPercent = 82;
inline constexpr int GLFN = 90;
inline constexpr int SpeciesGLFN = 91;
inline constexpr int Digestibility = 99;
inline constexpr int LiveDigestibility = 100;
inline constexpr int DeadDigestibility = 101;
inline constexpr int PastureEaten = 102;
inline constexpr int CropGrainYield = 103;
inline constexpr int CropHarvestIndex = 104;
inline constexpr int CropGrainProtein = 105;
inline constexpr int Evapotranspiration = 106;
inline constexpr int Evaporation = 107;
inline constexpr int Transpiration = 108;
inline constexpr int Runoff = 109;
inline constexpr int Drainage = 110;
inline constexpr int Irrigation = 111;
inline constexpr int NLeached = 115;
inline constexpr int NRunoff = 116;
inline constexpr int NVolatilised = 117;
inline constexpr int N2Denitrified = 118;
inline constexpr int N2O = 119;
inline constexpr int NDenitrified = 120;
inline constexpr int AtmosphericN = 121;
inline constexpr int SurfaceDung = 123;
inline constexpr int SurfaceLitter = 124;
inline constexpr int SoilCPercent_0_10 = 126;  // to SoilCPercent_0_10 + 4: 40-50 cm
inline constexpr int SoilC_0_10 = 131;         // to SoilC_0_10 + 4: 40-50 cm
inline constexpr int SoilCPercent_0_30 = 136;  // all pools, then fast, slow, inert
inline constexpr int SoilC_0_30 = 140;         // all pools, then fast, slow, inert
inline constexpr int SoilCProfile = 144;       // all pools, then fast, slow, inert
inline constexpr int CN_0_30 = 148;            // all, fast + slow, fast, slow, inert
inline constexpr int RespiredLitter = 153;
inline constexpr int RespiredDung = 154;
inline constexpr int RespiredSOM = 155;
inline constexpr int RespiredTotal = 156;
inline constexpr int DungC = 157;
inline constexpr int DungN = 158;
inline constexpr int UrineN = 159;
inline constexpr int FertiliserN = 160;
inline constexpr int UrinePatchArea = 161;
inline constexpr int StockDensity = 162;
inline constexpr int CBalanceError = 163;
inline constexpr int NBalanceError = 164;
inline constexpr int WaterBalanceError = 165;
inline constexpr int Cnet = 166;
inline constexpr int MethaneStockC = 169;
inline constexpr int MethaneFireC = 170;
inline constexpr int N2OFireN = 171;
inline constexpr int SoilCChange = 172;
inline constexpr int FastCChange = 173;
inline constexpr int SlowCChange = 174;
inline constexpr int FastHalfLife = 175;
inline constexpr int SlowHalfLife = 176;
inline constexpr int NMineralisation = 177;
inline constexpr int CO2e = 178;
}  // namespace pdk

// Paddock layer quantities (one value per soil layer). With urine patches nitrate and
// ammonium are kept for the average, the background and the patch soil; without, only the
// average, and ammonium moves up to number 2.
namespace lay {
inline constexpr int WaterContent = 0;
inline constexpr int NitrateAverage = 1;
inline constexpr int NitrateBackground = 2;
inline constexpr int NitratePatch = 3;
inline constexpr int AmmoniumAverage = 4;
inline constexpr int AmmoniumBackground = 5;
inline constexpr int AmmoniumPatch = 6;
inline constexpr int AmmoniumWithoutPatches = 2;
}  // namespace lay

// Animal quantities (per animal).
namespace an {
inline constexpr int Intake = 1;
inline constexpr int PastureIntake = 3;
inline constexpr int ForageIntake = 5;
inline constexpr int ConcentrateIntake = 7;
inline constexpr int MixedRationIntake = 9;
inline constexpr int MEIntake = 12;
inline constexpr int MEIntakeOptimal = 13;
inline constexpr int MEIntakeMaximum = 14;
inline constexpr int PastureDigestibility = 15;
inline constexpr int LiveWeight = 16;
inline constexpr int Protein = 17;
inline constexpr int Fat = 18;
inline constexpr int Water = 19;
inline constexpr int StockDensity = 20;
inline constexpr int Milk = 21;
inline constexpr int MilkPerIntake = 22;
inline constexpr int MethaneC = 23;
}  // namespace an

// Climate quantities.
namespace clm {
inline constexpr int Rain = 0;
inline constexpr int Tmax = 1;
inline constexpr int Tmean = 2;
inline constexpr int Tmin = 3;
inline constexpr int PotTranspC3 = 4;
inline constexpr int PotTranspC4 = 5;
}  // namespace clm

}  // namespace veldra::stored
