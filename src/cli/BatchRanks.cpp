/*
 * Works out whether this process is one rank of an MPI job and, in an MPI build, joins that job
 * for the object's lifetime. The launcher's environment variables give the job size and the ranks
 * per machine. The constructor calls MPI_Init only when the job has more than one rank, and the
 * destructor calls MPI_Finalize only in that case. Gather and Broadcast are collective calls once
 * MPI is joined, so every rank must make them in the same order. Gather packs each pair as two
 * 32-bit words followed by the text's bytes, collects them on rank 0 and unpacks them there.
 */
#include "cli/BatchRanks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef VELDRA_MPI
#include <mpi.h>
#endif

namespace veldra::cli {

namespace {

// The job size mpirun (Open MPI, or a PMI launcher) gave this process; 1 when it gave none.
int LauncherValue(const char* openMpi, const char* pmi) {
  // Open MPI's variable is read first, then the PMI one; a value atoi reads as zero, as negative
  // or as no number at all gives 1.
  for (const char* name : {openMpi, pmi})
    if (const char* v = std::getenv(name)) return std::max(std::atoi(v), 1);
  return 1;
}

// The word is written in this machine's byte order, the same order Take reads it back in.
void Append(std::string& bytes, uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }

uint32_t Take(const std::string& bytes, size_t& at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  at += sizeof v;
  return v;
}

}  // namespace

TBatchRanks::TBatchRanks() {
  // Only the job size decides whether MPI is joined; the local size is kept just for LocalSize.
  const int size = LauncherValue("OMPI_COMM_WORLD_SIZE", "PMI_SIZE");
  FLocalSize = LauncherValue("OMPI_COMM_WORLD_LOCAL_SIZE", "MPI_LOCALNRANKS");
#ifdef VELDRA_MPI
  if (size > 1) {
    MPI_Init(nullptr, nullptr);
    MPI_Comm_rank(MPI_COMM_WORLD, &FRank);
    MPI_Comm_size(MPI_COMM_WORLD, &FSize);
    FMpi = true;
  }
#else
  // Without MPI the rank stays 0 and the size 1, so a job of several ranks can only be flagged.
  FUnsupported = size > 1;
#endif
}

TBatchRanks::~TBatchRanks() {
#ifdef VELDRA_MPI
  if (FMpi) MPI_Finalize();
#endif
}

std::vector<std::pair<int, std::string>> TBatchRanks::Gather(
    const std::vector<std::pair<int, std::string>>& mine) const {
  if (!FMpi) return mine;
  // Each pair travels as its index, its length and its bytes.
  std::string bytes;
  for (const auto& [index, text] : mine) {
    Append(bytes, static_cast<uint32_t>(index));
    Append(bytes, static_cast<uint32_t>(text.size()));
    bytes += text;
  }
  std::string all;
#ifdef VELDRA_MPI
  const int length = static_cast<int>(bytes.size());
  // Only rank 0 needs receive arrays; on the other ranks they stay empty, and MPI ignores the
  // receive arguments there.
  std::vector<int> lengths(FRank == 0 ? FSize : 0), offsets(lengths.size());
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  int total = 0;
  // Offsets are running sums of the lengths; lengths 10, 0 and 24 give offsets 0, 10 and 10 and a
  // total of 34.
  for (size_t r = 0; r < lengths.size(); ++r) {
    offsets[r] = total;
    total += lengths[r];
  }
  all.resize(static_cast<size_t>(total));
  MPI_Gatherv(bytes.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR, 0,
              MPI_COMM_WORLD);
#endif
  std::vector<std::pair<int, std::string>> pairs;
  // On ranks other than 0 the buffer is empty, so they return no pairs.
  for (size_t at = 0; at < all.size();) {
    const int index = static_cast<int>(Take(all, at));
    const size_t n = Take(all, at);
    pairs.emplace_back(index, all.substr(at, n));
    at += n;
  }
  return pairs;
}

int TBatchRanks::Broadcast(int value) const {
#ifdef VELDRA_MPI
  // Rank 0 sends its value and every other rank overwrites its own; without MPI the argument comes
  // back unchanged.
  if (FMpi) MPI_Bcast(&value, 1, MPI_INT, 0, MPI_COMM_WORLD);
#endif
  return value;
}

}  // namespace veldra::cli
