// A paddock of the simulation file ("evPaddock" + d): its parameters, the plant in each of its
// eight slots, its soil water and soil nutrient sets. Built-in sets are kept by catalogue
// number; user-defined ones (type 0) are embedded whole.

#include "files/EvSimFileHandling.hpp"
#include "files/SimulationFile.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// Files up to build 140 say "PlantPasture" instead of PlantKind.
constexpr int kBuildSlotPlantKind = 140;
// Far more plant types than any catalogue had.
constexpr int kNoOldPlantTypes = 100;

template <class V, class P>
void VisitPaddockParams(V& v, P& p) {
  v.Single("area", p.area);
  v.Single("k_dead", p.k_dead);
  v.Single("incination", p.inclination);  // so spelt in every file
  v.Single("LatFlowLength", p.LatFlowLength);
  v.Single("TreeCover", p.TreeCover);
  v.Boolean("ImplementTree", p.ImplementTree);
}

// "Plant1".."Plant5" for the pasture slots, "Crop1".."Crop3" for the crop slots.
std::string SlotElementName(int ps) {
  return ps < kFirstCropSlot ? "Plant" + std::to_string(ps)
                             : "Crop" + std::to_string(ps - kFirstCropSlot + 1);
}

bool KnownType(int type, int count) { return type >= 0 && type < count; }

// Reads one plant slot into the paddock; false when the slot names a plant this program does
// not have or its embedded set is incomplete.
bool ReadSlot(pugi::xml_node slot, int ps, int build, TEvPaddock& paddock, TFileProps& header) {
  const TEvPlant& current = paddock.Plant(ps);
  int type = current.PlantType();
  XML_ReadInteger(slot, "PlantType", type);
  type = MapOldPlantType(type, build);
  int kind = current.PlantKind();
  if (build > kBuildSlotPlantKind) {
    XML_ReadInteger(slot, "PlantKind", kind);
  } else if (slot.child("PlantPasture")) {
    bool pasture = true;
    XML_ReadBoolean(slot, "PlantPasture", pasture);
    kind = pasture ? 0 : 1;
  }
  if (kind != 0 && kind != 1) return false;
  if (!KnownType(type, kind == 1 ? kNoCropTypes : kNoPastureTypes)) return false;
  bool implement = paddock.GetImplement_ps(ps);
  XML_ReadBoolean(slot, "Implement", implement);

  TEvPlant plant(type, kind);
  if (const pugi::xml_node name = slot.child("Name")) plant.SetName(name.text().get());
  if (type == 0 && XMLToPlant(slot.child(kPlantModule), header, plant) != kXMLReadOk) return false;
  paddock.Plant(ps).Assign(&plant);
  paddock.SetImplement_ps(implement, ps);
  return true;
}

// A soil water or nutrient set: a built-in one by its number, a user-defined one embedded.
template <class Module, class Read>
bool ReadSoilSet(pugi::xml_node e, const char* typeName, int typeCount, const char* module, Module& target,
                 TFileProps& header, Read read) {
  if (!e.child(typeName)) return true;  // the set stays as it is
  int type = 0;
  XML_ReadInteger(e, typeName, type);
  if (!KnownType(type, typeCount)) return false;
  Module set(type);
  if (const pugi::xml_node name = e.child("Name")) set.SetName(name.text().get());
  if (type == 0 && read(e.child(module), header, set) != kXMLReadOk) return false;
  target.Assign(&set);
  return true;
}

}  // namespace

std::string PaddockElementName(int pdk) { return "evPaddock" + std::to_string(pdk); }

int MapOldPlantType(int type, int build) {
  // Numbers no catalogue ever had stay as they are (and are refused by the reader).
  if (type < 0 || type >= kNoOldPlantTypes) return type;
  int t = type;
  if (build < 52 && t >= 7 && t <= 16) {
    switch (t) {
      case 10: t = 7; break;
      case 11: t = 9; break;
      case 12: t = 10; break;
      case 13: t = 12; break;
      case 14: t = 13; break;
      default: t = 6; break;
    }
  }
  if (build < 68 && t > 3) --t;
  if (build <= 70 && t > 5) ++t;
  if (build < 82 && t > 9) ++t;
  return t;
}

void PaddockToXML(pugi::xml_node e, const TFileProps& props, const TEvPaddock& paddock,
                  const TPaddockSetHeaders& setHeaders) {
  XML_WriteFileProps(e.append_child("Properties"), props, kPaddockHeaderName);
  TXMLValueWriter params(e.append_child("Parameters"));
  VisitPaddockParams(params, paddock.Params());
  pugi::xml_node plants = e.append_child("Plants");
  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    const TEvPlant& plant = paddock.Plant(ps);
    pugi::xml_node slot = plants.append_child(SlotElementName(ps).c_str());
    XML_WriteInteger(slot, "PlantType", plant.PlantType());
    XML_WriteInteger(slot, "PlantKind", plant.PlantKind());
    XML_WriteString(slot, "Name", plant.Name());
    XML_WriteBoolean(slot, "Implement", paddock.GetImplement_ps(ps));
    if (plant.PlantType() == 0) PlantToXML(slot.append_child(kPlantModule), setHeaders.Plant[ps], plant);
  }
  const TEvwater& water = paddock.Water();
  pugi::xml_node soilWater = e.append_child("SoilWater");
  XML_WriteInteger(soilWater, "WaterType", water.WaterType());
  XML_WriteString(soilWater, "Name", water.Name());
  if (water.WaterType() == 0) WaterToXML(soilWater.append_child(kWaterModule), setHeaders.Water, water);
  const TEvnutrient& nutrient = paddock.Nutrient();
  pugi::xml_node soilNutrient = e.append_child("SoilNutrient");
  XML_WriteInteger(soilNutrient, "NutrientType", nutrient.NutrientType());
  XML_WriteString(soilNutrient, "Name", nutrient.Name());
  if (nutrient.NutrientType() == 0)
    NutrientToXML(soilNutrient.append_child(kNutrientModule), setHeaders.Nutrient, nutrient);
}

int XMLToPaddock(pugi::xml_node e, TFileProps& props, TEvPaddock& paddock, TPaddockSetHeaders& setHeaders) {
  const pugi::xml_node properties = e.child("Properties");
  const pugi::xml_node params = e.child("Parameters");
  const pugi::xml_node plants = e.child("Plants");
  const pugi::xml_node soilWater = e.child("SoilWater");
  if (!properties || !params || !plants || !soilWater) return kXMLReadMissingPart;

  TFileProps header = props;
  std::string name;
  XML_ReadFileProps(properties, header, name);
  const int build = FileVersionOf(header).build;

  TPaddockParams paddockParams = paddock.Params();
  TXMLValueReader paramsReader(params);
  VisitPaddockParams(paramsReader, paddockParams);
  paddock.SetParams(paddockParams);

  for (int ps = 1; ps <= kMaxPlantSlots; ++ps) {
    const pugi::xml_node slot = plants.child(SlotElementName(ps).c_str());
    if (slot && !ReadSlot(slot, ps, build, paddock, setHeaders.Plant[ps])) return kXMLReadMissingPart;
  }
  if (!ReadSoilSet(soilWater, "WaterType", kNoWaterTypes, kWaterModule, paddock.Water(), setHeaders.Water,
                   XMLToWater))
    return kXMLReadMissingPart;
  if (const pugi::xml_node soilNutrient = e.child("SoilNutrient"))
    if (!ReadSoilSet(soilNutrient, "NutrientType", kNoNutrientTypes, kNutrientModule, paddock.Nutrient(),
                     setHeaders.Nutrient, XMLToNutrient))
      return kXMLReadMissingPart;
  props = header;
  return kXMLReadOk;
}

}  // namespace veldra
