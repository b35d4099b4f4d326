// What the editors show: a control for every parameter their files hold, and response graphs
// drawn from the set being edited, so that changing a parameter moves the curve where the
// model says it should and nowhere else.

#include <cmath>
#include <functional>
#include <pugixml.hpp>

#include "EditorTestKit.hpp"
#include "files/EvSimFileHandling.hpp"
#include "graphs/EvGraph2.hpp"
#include "ui/editors/FrmAnimal.hpp"
#include "ui/editors/FrmNutrient.hpp"
#include "ui/editors/FrmPlant.hpp"
#include "ui/editors/FrmWater.hpp"

namespace veldra::ui {
namespace {

using testkit::EditorTest;
using TMakeEditor = std::function<std::unique_ptr<TFrmParamEditor>(TVDFrmOptions&)>;

const TMakeEditor kPasture = [](TVDFrmOptions& o) {
  return std::make_unique<TFrmPlant>(o, TLibraryKind::Pasture);
};
const TMakeEditor kCrop = [](TVDFrmOptions& o) { return std::make_unique<TFrmPlant>(o, TLibraryKind::Crop); };
const TMakeEditor kWater = [](TVDFrmOptions& o) { return std::make_unique<TFrmWater>(o); };
const TMakeEditor kNutrient = [](TVDFrmOptions& o) { return std::make_unique<TFrmNutrient>(o); };
const TMakeEditor kAnimal = [](TVDFrmOptions& o) { return std::make_unique<TFrmAnimal>(o); };

class EditorContent : public EditorTest {};

TEST_F(EditorContent, EveryParameterInTheFileHasAControl) {
  const std::vector<std::string> kPlantDerived = {"dy_maturity",    "mn_maturity",   "days2anthesis",
                                                  "fNu_sheath_opt", "fNu_sheath_mx", "fNu_root_opt",
                                                  "fNu_root_mx"};
  const struct {
    const char* what;
    TMakeEditor make;
    const char* file;
    std::vector<std::string> derived;  // written to the file, computed from the others
  } cases[] = {
      {"pasture", kPasture, "C3.plx", kPlantDerived},
      {"crop", kCrop, "Winter wheat.crx", kPlantDerived},
      {"soil water", kWater, "Light.hyx", {}},
      {"soil nutrients", kNutrient, "Low OM.nux", {}},
      {"animal",
       kAnimal,
       "Dairy.anx",
       {"D_Pg", "W_kid_b", "preg_E_fac", "k_foetus", "E_milk_L", "E_milk_solids", "fNu_milk", "digP",
        "digS"}},
  };
  for (const auto& c : cases) {
    auto editor = c.make(*Options);
    Answers = {TBoxAnswer::Ok};
    Click(*editor, "btnSave");  // the first built-in set into the library
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(LibraryFile(c.file).c_str())) << c.what;
    const pugi::xml_node module = doc.document_element().first_child();
    int checked = 0;
    for (const char* part : {"PLeafParameters", "Parameters", "SoilParameters"}) {
      for (pugi::xml_node value : module.child(part).children()) {
        const std::string name = value.name();
        if (std::find(c.derived.begin(), c.derived.end(), name) != c.derived.end()) continue;
        ++checked;
        bool found = false;
        for (const QWidget* w : editor->findChildren<QWidget*>()) {
          const std::string key = w->objectName().toStdString();
          found = found || key == name || key == name + "_leaf" || key.rfind(name + "_", 0) == 0;
        }
        EXPECT_TRUE(found) << c.what << ": no control for " << name;
      }
    }
    EXPECT_GT(checked, 10) << c.what;
  }
}

// y of curve cn at point p of an editor's graph.
float Y(QWidget& editor, const char* graph, int cn, int p) {
  auto* g = editor.findChild<TEvGraph2*>(graph);
  EXPECT_NE(g, nullptr) << graph;
  return g ? g->y[cn][p] : std::nanf("");
}

TEST_F(EditorContent, ResponseGraphsFollowTheEditedSet) {
  enum TChange { Up, Down, Same };
  const struct {
    const char* what;
    TMakeEditor make;
    const char* control;
    float value;
    const char* graph;
    int curve;
    std::vector<std::pair<int, TChange>> points;  // point: how its y changes
  } cases[] = {
      // Leaf photosynthesis: a higher Pmax lifts the light-saturated rate, not the dark one.
      {"Pmax", kPasture, "Pm_ref", 60.0f, "grLeafLight", 1, {{50, Up}, {0, Same}}},
      {"Pmax against temperature", kPasture, "Pm_ref", 60.0f, "grLeafTemp", 1, {{25, Up}}},
      // Leaf appearance peaks at its optimum: a lower optimum speeds it at 15 C, not at 45 C.
      {"leaf appearance", kPasture, "LAR_Topt", 15.0f, "grTempResponse", 1, {{20, Up}, {50, Same}}},
      // Earlier water stress lowers uptake between wilting point and field capacity only.
      {"water stress onset",
       kPasture,
       "th_r_coeff",
       1.0f,
       "grWaterResponse",
       1,
       {{30, Down}, {40, Same}, {0, Same}}},
      // A longer booting phase delays flowering at every temperature.
      {"crop development", kCrop, "b2a_Tsum", 600.0f, "grCropDevelopment", 1, {{0, Up}, {40, Up}}},
      // Field capacity of the top horizon: the profile changes near the surface, not deep down.
      {"field capacity", kWater, "H_th_fc_1", 30.0f, "grProfile", 2, {{5, Up}, {90, Same}}},
      {"initial water", kWater, "th_top", 5.0f, "grProfile", 4, {{0, Down}}},
      // Decomposition: a warmer optimum speeds it at 30 C; more inert carbon at depth shows deep.
      {"decomposition temperature", kNutrient, "Temp_opt", 30.0f, "grTemp", 1, {{35, Up}}},
      {"inert carbon", kNutrient, "Cppm0_b_Inert", 3000.0f, "grPools", 3, {{90, Up}}},
      {"nitrate profile", kNutrient, "Nu_top_NO3", 50.0f, "grMineral", 1, {{0, Up}}},
      {"decomposition water", kNutrient, "th_q", 6.0f, "grWater", 1, {{15, Down}, {50, Same}}},
      // Animals: intake scales with the factor, growth with mature weight, lactation with its peak.
      {"intake scale", kAnimal, "seIntakeScale", 50.0f, "grIntake", 1, {{500, Down}, {0, Same}}},
      {"mature weight", kAnimal, "Wmx_opt", 750.0f, "grGrowth", 1, {{500, Up}, {0, Same}}},
      {"lactation peak", kAnimal, "Ilact_mx_sf", 2.5f, "grLactation", 1, {{40, Up}, {0, Same}}},
  };
  for (const auto& c : cases) {
    auto editor = c.make(*Options);
    std::vector<float> before;
    for (const auto& [p, change] : c.points) before.push_back(Y(*editor, c.graph, c.curve, p));
    Type(*editor, c.control, c.value);
    for (size_t i = 0; i < c.points.size(); ++i) {
      const auto [p, change] = c.points[i];
      const float after = Y(*editor, c.graph, c.curve, p);
      ASSERT_TRUE(std::isfinite(before[i]) && std::isfinite(after)) << c.what;
      switch (change) {
        case Up: EXPECT_GT(after, before[i]) << c.what << " at point " << p; break;
        case Down: EXPECT_LT(after, before[i]) << c.what << " at point " << p; break;
        case Same: EXPECT_FLOAT_EQ(after, before[i]) << c.what << " at point " << p; break;
      }
    }
  }
}

}  // namespace
}  // namespace veldra::ui
