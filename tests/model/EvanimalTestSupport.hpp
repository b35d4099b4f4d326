#pragma once
// Support for the animal tests: a ryegrass-white clover sward of fixed mass, composition and
// digestibility, as the paddock would offer it to a grazing animal, and the driver's daily calls.

#include "model/Evanimal.hpp"

namespace veldra::testing {

struct TSwardComponent {
  float share;  // of the species' carbon
  float fF, fP, fS;
};

// Ryegrass in slot 1 (70 % of the carbon) and white clover in slot 2. Wtot in kg C/ha;
// digF_live and digF_dead the fibre digestibility of live and dead material; protein_sf scales
// the protein (and N) of every component, the soluble part taking up the difference.
inline TAnimalPastureInputs RyegrassClover(float Wtot, float digF_live = 0.8f, float digF_dead = 0.45f,
                                           float protein_sf = 1.0f) {
  TAnimalPastureInputs in;
  in.NoSp = 2;
  in.Wpasture_tot = Wtot;
  // live leaf, live sheath, dead leaf, dead sheath
  const TSwardComponent grass[4] = {{0.40f, 0.45f, 0.22f, 0.33f},
                                    {0.30f, 0.55f, 0.12f, 0.33f},
                                    {0.15f, 0.65f, 0.10f, 0.25f},
                                    {0.15f, 0.70f, 0.06f, 0.24f}};
  const TSwardComponent clover[4] = {{0.50f, 0.25f, 0.28f, 0.47f},
                                     {0.30f, 0.35f, 0.18f, 0.47f},
                                     {0.10f, 0.50f, 0.15f, 0.35f},
                                     {0.10f, 0.55f, 0.10f, 0.35f}};
  const float speciesShare[3] = {0.0f, 0.7f, 0.3f};
  for (int sp = 1; sp <= 2; ++sp) {
    TSwardComponent comp[4];
    for (int c = 0; c < 4; ++c) {
      comp[c] = sp == 1 ? grass[c] : clover[c];
      comp[c].fS += (1.0f - protein_sf) * comp[c].fP;
      comp[c].fP *= protein_sf;
    }
    TElArraySps* offer[4] = {&in.Wpasture_live_leaf, &in.Wpasture_live_sheath, &in.Wpasture_dead_leaf,
                             &in.Wpasture_dead_sheath};
    for (int c = 0; c < 4; ++c) {
      const float C = Wtot * speciesShare[sp] * comp[c].share;
      (*offer[c])[elC][sp] = C;
      (*offer[c])[elN][sp] = C * comp[c].fP * 0.16f / 0.45f;
    }
    in.fF_leaf_live[sp] = comp[0].fF, in.fP_leaf_live[sp] = comp[0].fP, in.fS_leaf_live[sp] = comp[0].fS;
    in.fF_sheath_live[sp] = comp[1].fF, in.fP_sheath_live[sp] = comp[1].fP,
    in.fS_sheath_live[sp] = comp[1].fS;
    in.fF_leaf_dead[sp] = comp[2].fF, in.fP_leaf_dead[sp] = comp[2].fP, in.fS_leaf_dead[sp] = comp[2].fS;
    in.fF_sheath_dead[sp] = comp[3].fF, in.fP_sheath_dead[sp] = comp[3].fP,
    in.fS_sheath_dead[sp] = comp[3].fS;
    in.pref_sp[sp] = 1.0f;
    in.pref_sp_live[sp] = 2.0f;
    in.pref_sp_leaf[sp] = 1.5f;
    in.digF_pas_live[sp] = digF_live;
    in.digF_pas_dead[sp] = digF_dead;
  }
  return in;
}

// The four components of the sward: live leaf, live sheath, dead leaf, dead sheath.
inline constexpr TElArraySps TAnimalPastureInputs::*kOffered[4] = {
    &TAnimalPastureInputs::Wpasture_live_leaf, &TAnimalPastureInputs::Wpasture_live_sheath,
    &TAnimalPastureInputs::Wpasture_dead_leaf, &TAnimalPastureInputs::Wpasture_dead_sheath};
inline constexpr TElArraySps TAnimalIntake::*kEatenHa[4] = {
    &TAnimalIntake::Intake_live_leaf_ha, &TAnimalIntake::Intake_live_sheath_ha,
    &TAnimalIntake::Intake_dead_leaf_ha, &TAnimalIntake::Intake_dead_sheath_ha};

// Stocks the animal on its own on the paddock at SD head/ha.
inline void PutOnPasture(TEvanimal& a, float SD) {
  a.SetSD(SD);
  a.SetSD_tot(SD);
  a.SetOnPdk(true);
}

// One grazing day in the driver's order: date, pasture on offer, start of day, the day.
inline void GrazeDay(TEvanimal& a, const TAnimalPastureInputs& sward, TDateTime day) {
  a.SetToday(day);
  a.SetPastureInputs(sward);
  a.InitDay();
  a.RunOneDay();
}

// Carbon and nitrogen held in the body (protein and fat), kg.
inline float BodyC(const TAnimalVars& v) { return 0.53f * v.W_P + 0.76f * v.W_F; }
inline float BodyN(const TAnimalVars& v) { return 0.16f * v.W_P; }

}  // namespace veldra::testing
