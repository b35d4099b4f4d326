#pragma once
// The processes of a batch spread over machines: the ranks of an MPI job when the program was
// started by mpirun (and built with MPI), otherwise this process alone. Rank 0 reads what the
// others send and writes the batch's files.

#include <string>
#include <utility>
#include <vector>

namespace veldra::cli {

class TBatchRanks {
 public:
  // Joins the MPI job when mpirun started this process.
  TBatchRanks();
  ~TBatchRanks();
  TBatchRanks(const TBatchRanks&) = delete;
  TBatchRanks& operator=(const TBatchRanks&) = delete;

  // Started by mpirun with more than one rank, in a build without MPI: every process would run
  // the whole plan into the same files, so none may.
  bool Unsupported() const { return FUnsupported; }
  int Rank() const { return FRank; }
  int Size() const { return FSize; }
  // The ranks on this machine (they share its cores).
  int LocalSize() const { return FLocalSize; }

  // Every rank's (row index, text) pairs, on rank 0; the others get nothing back.
  std::vector<std::pair<int, std::string>> Gather(const std::vector<std::pair<int, std::string>>& mine) const;
  // Rank 0's value, on every rank.
  int Broadcast(int value) const;

 private:
  bool FMpi = false, FUnsupported = false;
  int FRank = 0, FSize = 1, FLocalSize = 1;
};

}  // namespace veldra::cli
